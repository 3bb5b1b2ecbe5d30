#pragma once
// Post-processes the main camera's picture: a second camera gathers the blood into a
// screen-sized texture, the composite material lays it over the frame as a liquid layer, and
// the processed frame is kept with mip levels for the interface's blur. Announces every
// (re)creation of its textures so that interface masks can rebuild.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <memory>

namespace runtime::render {
class Camera;
class Material;
class RenderTexture;
}  // namespace runtime::render

namespace Assets::Scripts {

class EffectRenderer : public runtime::Component {
public:
    /// Composite: the frame as "_MainTex", the blood layer as "Fluid".
    std::shared_ptr<runtime::render::Material> Material;
    /// Draws the blood layer on demand (kept disabled). The blood is hidden from the main
    /// camera while the fluid layer is composited, and shown by it otherwise.
    runtime::Ref<runtime::render::Camera> FluidCamera;
    bool RenderFluid = true;
    /// Samples the processed frame as "_Blur".
    std::shared_ptr<runtime::render::Material> BlurMaterial;

    /// The textures have just been (re)created.
    static runtime::Event<> OnRenderTextureReady;

    /// (Re)creates the blood layer and the processed frame at the camera's pixel size.
    void CreateRenderTexture();
    /// The fluid camera's target (null before the first frame).
    const std::shared_ptr<runtime::render::RenderTexture>& FluidTexture() const { return _fluidTexture; }
    /// The processed frame with mip levels (null before the first frame).
    const std::shared_ptr<runtime::render::RenderTexture>& ProcessedFrame() const { return _temp; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool FluidBound() const;
    void Process(runtime::render::RenderTexture& source, runtime::render::RenderTexture* destination);

    runtime::render::Camera* _camera = nullptr;
    std::shared_ptr<runtime::render::RenderTexture> _fluidTexture;
    std::shared_ptr<runtime::render::RenderTexture> _temp;
};

}  // namespace Assets::Scripts
