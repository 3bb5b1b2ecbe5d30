// Interface pieces that depend on the screen's render textures refresh when the effect renderer
// announces new ones, and stop listening once disabled.
#include "game/effects/EffectRenderer.h"
#include "game/match/WorldCanvasScaler.h"
#include "runtime/render/Screen.h"
#include "fixtures/UiScene.h"

#include <gtest/gtest.h>

using namespace runtime;

namespace {

TEST(RenderTextureReady, ResizesTheWorldCanvasUntilTheScalerIsDisabled) {
    fixtures::UiScene ui(1920, 1080);
    Object& o = Object::Create("menu screen");
    auto& rect = o.AddComponent<ui::RectTransform>();
    o.SetActive(false);
    auto& scaler = o.AddComponent<Ragdolls::Engine::UI::WorldCanvasScaler>();
    scaler.Rect = &rect;
    o.SetActive(true);
    EXPECT_NEAR(rect.SizeDelta.x, 1066.67f, 0.005f) << "sized when enabled";

    render::Screen::SetSize(1080, 1920);  // turned upright
    Assets::Scripts::EffectRenderer::OnRenderTextureReady.Raise();
    EXPECT_NEAR(rect.SizeDelta.x, 337.5f, 0.005f);

    scaler.SetEnabled(false);
    render::Screen::SetSize(1920, 1080);
    Assets::Scripts::EffectRenderer::OnRenderTextureReady.Raise();
    EXPECT_NEAR(rect.SizeDelta.x, 337.5f, 0.005f) << "a disabled scaler no longer listens";
}

}  // namespace
