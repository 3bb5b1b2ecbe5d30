/*
 * Sizes the rectangle on enabling and again whenever the effect renderer reports its render
 * texture ready, until the component is disabled.
 */
#include "game/match/WorldCanvasScaler.h"

#include "game/effects/EffectRenderer.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/RectTransform.h"

namespace Ragdolls::Engine::UI {

void WorldCanvasScaler::OnEnable() {
    SetScale();
    _readyHandle = Assets::Scripts::EffectRenderer::OnRenderTextureReady.Add([this] { SetScale(); });
}

void WorldCanvasScaler::OnDisable() { Assets::Scripts::EffectRenderer::OnRenderTextureReady.Remove(_readyHandle); }

void WorldCanvasScaler::SetScale() {
    if (!Rect) return;
    const float width = float(runtime::render::Screen::Width()), height = float(runtime::render::Screen::Height());
    const float y = float(YSize);
    // The width works out as width / height * y: a 1920 x 1080 screen with YSize 600 gives about
    // 1067 x 600.
    Rect->SizeDelta = {width / ((height / y) * y) * y, y};
}

}  // namespace Ragdolls::Engine::UI
