// The demo scene end to end: loads, draws, and shows each fighter in its team colour.
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/WindowedApp.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::render;

namespace {

TEST(RenderDemo, FightersShowInTheirTeamColours) {
    std::unique_ptr<fixtures::WindowedApp> app;
    OPEN_WINDOW_OR_SKIP(app, 320, 180);
    Scenes::RegisterAll();
    SceneManager::LoadScene("RenderDemo");
    app->Frames(1);
    Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto target = std::make_shared<RenderTexture>(RenderTextureDescriptor{640, 360, 24, false, false});
    camera->TargetTexture = target;
    app->Frames(3);

    // Count the pixels around each chest that are clearly of one team colour or the other.
    const auto pixels = target->ReadPixels();
    const auto teamPixels = [&](const char* fighter, bool wantRed) {
        const Transform& chest = *Object::Find(fighter)->GetTransform().Find("Body")->Find("Chest");
        const Vector3 p = camera->WorldToScreenPoint(chest.Position());
        int count = 0;
        for (int y = int(p.y) - 4; y <= int(p.y) + 4; ++y)
            for (int x = int(p.x) - 4; x <= int(p.x) + 4; ++x) {
                const std::size_t i = (std::size_t(y) * 640 + std::size_t(x)) * 4;
                const int r = pixels[i], b = pixels[i + 2];
                count += wantRed ? r > b + 60 : b > r + 60;
            }
        return count;
    };
    // (Blood drops fly past the blue chest, so the other colour is only required to be rare.)
    EXPECT_GT(teamPixels("RedFighter", true), 20);
    EXPECT_GT(teamPixels("RedFighter", true), 3 * teamPixels("RedFighter", false));
    EXPECT_GT(teamPixels("BlueFighter", false), 20);
    EXPECT_GT(teamPixels("BlueFighter", false), 3 * teamPixels("BlueFighter", true));
}

}  // namespace
