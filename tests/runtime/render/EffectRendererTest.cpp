// The blood layer drawn through a real window's GL context: the composite colours the pixels
// under blood drops and passes every other pixel through, and the textures follow the
// camera's size. Skips when there is no display.
#include "game/effects/EffectRenderer.h"
#include "game/match/model/GameLayers.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/render/BillboardRenderer.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/WindowedApp.h"
#include "scenes/EffectsBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace runtime;
using namespace runtime::render;
using Assets::Scripts::EffectRenderer;

namespace {

// These channels are whole 8-bit values (51, 102 and 153), so storing them in the target costs no
// precision.
const Color kBackground{0.2f, 0.4f, 0.6f, 1};

// Draws the effect renderer's output into a texture that the tests read back. AddView and AddDrops
// build the scene, Frames on the app draws it, and PixelAt then samples the target. AddView has to
// come before PixelAt, because it sets the camera that does the projecting.
class BloodLayer : public ::testing::Test {
protected:
    void SetUp() override {
        OPEN_WINDOW_OR_SKIP(_app, 320, 240);
        readyHandle = EffectRenderer::OnRenderTextureReady.Add([this] { ++ready; });
    }

    void TearDown() override {
        // The event belongs to the class, not to one renderer, and the handler captures this
        // fixture. It has to be removed before the fixture goes away, or a later test would call
        // into a dead object.
        EffectRenderer::OnRenderTextureReady.Remove(readyHandle);
        _app.reset();
    }

    /// The main camera at the origin looking along +z with the effect renderer on it.
    EffectRenderer& AddView(bool renderFluid) {
        Object& eye = Object::Create("Main Camera");
        camera = &eye.AddComponent<Camera>();
        camera->ClearFlags = CameraClearFlags::SolidColor;
        camera->BackgroundColor = kBackground;
        camera->TargetTexture = target;
        Scenes::AddEffectRenderer(SceneManager::ActiveScene(), eye, renderFluid);
        return *eye.GetComponent<EffectRenderer>();
    }

    /// A tight cluster of drops on the blood layer, 5 m ahead and left of centre.
    void AddDrops() {
        Object& blood = Object::Create("Blood");
        blood.SetLayer(Assets::Scripts::GameLayers::Blood);
        std::vector<Vector3> positions;
        // A 3 × 3 grid with columns at x = -1, -0.92 and -0.84 and rows at y = 0, 0.08 and 0.16.
        // The spacing of 0.08 is less than the drop size of 0.15, so neighbours overlap and leave
        // no gap at the centre (-0.92, 0.08).
        for (int i = 0; i < 9; ++i) positions.push_back({-1.0f + 0.08f * float(i % 3), 0.08f * float(i / 3), 5});
        const std::vector<float> sizes(positions.size(), 0.15f);
        const std::vector<Color> colors(positions.size(), Color{0.7f, 0.02f, 0.02f, 1});
        blood.AddComponent<BillboardRenderer>().SetParticles(positions, sizes, colors);
    }

    Color PixelAt(Vector3 world) {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return target->ReadPixel(int(p.x), int(p.y));
    }

    // Red must clearly outweigh both other channels. The background fails on each count: its red
    // is 0.2, and its green and blue are higher still.
    static bool IsBlood(Color c) { return c.r > 0.25f && c.r > 2 * c.g && c.r > 2 * c.b; }
    // The tolerance of 1.5 / 255 lets a channel be one 8-bit level off, but not two.
    static void ExpectBackground(Color c) {
        EXPECT_NEAR(c.r, kBackground.r, 1.5f / 255);
        EXPECT_NEAR(c.g, kBackground.g, 1.5f / 255);
        EXPECT_NEAR(c.b, kBackground.b, 1.5f / 255);
    }

    std::unique_ptr<fixtures::WindowedApp> _app;
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(RenderTextureDescriptor{320, 240, 24, false, false});
    Camera* camera = nullptr;
    EventHandle readyHandle = 0;
    int ready = 0;
};

TEST_F(BloodLayer, CompositeColoursTheDropsAndPassesEveryOtherPixelThrough) {
    AddView(true);
    AddDrops();
    _app->Frames(2);
    EXPECT_TRUE(IsBlood(PixelAt({-0.92f, 0.08f, 5}))) << "the middle of the cluster";
    ExpectBackground(PixelAt({1, 0.5f, 5}));
    // Straight below the cluster, at the x of its left column, so a smear or a vertical offset in
    // the composite would show up here.
    ExpectBackground(PixelAt({-1, -0.8f, 5}));
}

TEST_F(BloodLayer, BloodBehindAFighterStaysHidden) {
    AddView(true);
    AddDrops();
    Object& arm = Object::Create("Arm");
    arm.SetLayer(Assets::Scripts::GameLayers::LeftFighter);
    // Scaling (-0.84, 0.08, 5) by 4 / 5 gives this position on the same line of sight. Seen from
    // the origin, the 0.08 m wide arm covers roughly x = -0.89 to -0.79 at the drops' distance,
    // which leaves the left column at -1 in view.
    arm.GetTransform().SetPosition({-0.672f, 0.064f, 4});  // in line with the cluster's right column
    arm.AddComponent<MeshRenderer>(Mesh::Box({0.08f, 0.5f, 0.1f}), Material::Lit({0.2f, 0.9f, 0.2f, 1}));
    _app->Frames(2);
    const Color hidden = PixelAt({-0.84f, 0.08f, 5});
    EXPECT_FALSE(IsBlood(hidden)) << "the arm in front covers the cluster's right column";
    EXPECT_GT(hidden.g, hidden.r);
    EXPECT_TRUE(IsBlood(PixelAt({-1.0f, 0.08f, 5}))) << "the cluster's uncovered left column";
}

TEST_F(BloodLayer, WithoutTheFluidLayerTheMainCameraDrawsTheDrops) {
    EffectRenderer& effects = AddView(false);
    AddDrops();
    _app->Frames(2);
    EXPECT_TRUE(IsBlood(PixelAt({-0.92f, 0.08f, 5})));
    ExpectBackground(PixelAt({1, 0.5f, 5}));
    EXPECT_EQ(effects.FluidCamera->TargetTexture, nullptr) << "the fluid camera never got a target";
}

TEST_F(BloodLayer, TexturesAreMadeOnceAndAgainWhenTheScreenTurns) {
    EffectRenderer& effects = AddView(true);
    _app->Frames(3);
    EXPECT_EQ(ready, 1) << "frames at an unchanged size make nothing";
    // Both the fixture's target and the camera's are replaced, so PixelAt would read the texture
    // that is being drawn. The new size differs in width and height, and the renderer must notice
    // it during the next frames.
    target = std::make_shared<RenderTexture>(RenderTextureDescriptor{120, 160, 24, false, false});
    camera->TargetTexture = target;
    _app->Frames(2);
    EXPECT_EQ(ready, 2);
    // Fatal on failure, because the lines below dereference the texture.
    ASSERT_NE(effects.FluidTexture(), nullptr);
    EXPECT_EQ(effects.FluidTexture()->Width(), 120);
    EXPECT_EQ(effects.FluidTexture()->Height(), 160);
    EXPECT_EQ(effects.ProcessedFrame()->Height(), 160);
    // The fluid camera must be moved to the new texture as well, or it would go on drawing into
    // the one of the old size.
    EXPECT_EQ(effects.FluidCamera->TargetTexture, effects.FluidTexture());
}

}  // namespace
