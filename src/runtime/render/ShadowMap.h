#pragma once
// The directional light's depth map: an orthographic view along the light, fitted around the
// shadow casters (at most the light's ShadowDistance across), drawn once per frame.
#include "runtime/render/Material.h"

#include <vector>

namespace runtime::render {

class DrawContext;
class Light;
class MeshRenderer;

class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Draws the casters and fills the context's shadow inputs.
    void Render(const Light& light, const std::vector<MeshRenderer*>& renderers, DrawContext& context);

private:
    void Allocate(int resolution);
    Material _depthMaterial{"ShadowDepth"};
    unsigned _texture = 0, _framebuffer = 0;
    int _resolution = 0;
};

}  // namespace runtime::render
