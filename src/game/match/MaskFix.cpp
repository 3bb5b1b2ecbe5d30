/*
 * Listens for a ready render texture only while enabled, and toggles the mask each time one is
 * announced; an unset mask is skipped.
 */
#include "game/match/MaskFix.h"

#include "game/effects/EffectRenderer.h"
#include "runtime/ui/Mask.h"

namespace Assets::Scripts {

void MaskFix::OnEnable() { _readyHandle = EffectRenderer::OnRenderTextureReady.Add([this] { FixMask(); }); }

void MaskFix::OnDisable() { EffectRenderer::OnRenderTextureReady.Remove(_readyHandle); }

void MaskFix::FixMask() {
    if (!Mask) return;
    Mask->SetEnabled(false);
    Mask->SetEnabled(true);
}

}  // namespace Assets::Scripts
