#include "game/effects/EffectRenderer.h"

#include "game/match/model/GameLayers.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"
#include "runtime/render/RenderTexture.h"

#include <stdexcept>

namespace Assets::Scripts {

using runtime::render::RenderTexture;

runtime::Event<> EffectRenderer::OnRenderTextureReady;

void EffectRenderer::Awake() {
    _camera = GetObject().GetComponent<runtime::render::Camera>();
    if (!_camera) throw std::logic_error("EffectRenderer needs a Camera on its object");
    // It draws only when asked, into the blood layer, never on its own to the screen.
    if (FluidCamera) FluidCamera->SetEnabled(false);
}

void EffectRenderer::OnEnable() {
    _camera->OnRenderImage = [this](RenderTexture& source, RenderTexture* destination) { Process(source, destination); };
}

void EffectRenderer::OnDisable() { _camera->OnRenderImage = nullptr; }

void EffectRenderer::LateUpdate() {
    // The blood is drawn once: as the liquid layer, or as plain drops by the main camera.
    const auto blood = std::uint32_t(GameLayers::Mask(GameLayers::Blood));
    _camera->CullingMask = RenderFluid ? _camera->CullingMask & ~blood : _camera->CullingMask | blood;
}

void EffectRenderer::Process(RenderTexture& source, RenderTexture* destination) {
    if (!_fluidTexture || _fluidTexture->Width() != _camera->PixelWidth() || _fluidTexture->Height() != _camera->PixelHeight())
        CreateRenderTexture();
    if (RenderFluid && FluidBound()) {
        FluidCamera->SetProjectionMatrix(_camera->ProjectionMatrix());
        FluidCamera->Render();
        runtime::render::Graphics::Blit(&source, _temp.get(), Material.get());
    } else {
        runtime::render::Graphics::Blit(&source, _temp.get());
    }
    _temp->GenerateMips();
    runtime::render::Graphics::Blit(_temp.get(), destination);
}

bool EffectRenderer::FluidBound() const {
    // Turned on after the last creation, the layer has no target yet: pass the frame through.
    return FluidCamera && FluidCamera->TargetTexture && Material && Material->GetTexture("Fluid");
}

void EffectRenderer::CreateRenderTexture() {
    const runtime::render::RenderTextureDescriptor description{
        .Width = _camera->PixelWidth(), .Height = _camera->PixelHeight(), .DepthBits = 16, .UseMipMap = true,
        .AutoGenerateMips = false};
    _fluidTexture = std::make_shared<RenderTexture>(description);
    _temp = std::make_shared<RenderTexture>(description);
    if (RenderFluid) {
        if (FluidCamera) FluidCamera->TargetTexture = _fluidTexture;
        if (Material) Material->SetTexture("Fluid", _fluidTexture);
    }
    if (BlurMaterial) BlurMaterial->SetTexture("_Blur", _temp);
    OnRenderTextureReady.Raise();
}

}  // namespace Assets::Scripts
