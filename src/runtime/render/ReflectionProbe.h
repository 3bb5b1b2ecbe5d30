#pragma once
// A cubemap of the surroundings seen from the probe's position, used by materials with a
// "_Reflectivity" above 0. It is rendered only on request (RenderProbe), at the next render
// of the frame; until then reflections show the sky gradient.
#include "runtime/core/Component.h"

namespace runtime::render {

class ReflectionProbe : public Component {
public:
    ReflectionProbe();
    ~ReflectionProbe() override;

    /// Cube face size, px.
    int Resolution = 128;
    /// Layers seen by the probe.
    unsigned CullingMask = 0xffffffffu;

    /// Asks for a fresh capture; it happens during this frame's render.
    void RenderProbe() { _pending = true; }
    bool Pending() const { return _pending; }
    /// How many captures have been made.
    int RenderCount() const { return _renderCount; }

    /// The first enabled probe, or nullptr.
    static ReflectionProbe* Main();
    /// Renderer only: the cubemap (0 before the first capture) and the capture bookkeeping.
    unsigned GpuCubemap() const { return _cubemap; }
    unsigned EnsureCubemap();
    void MarkRendered();

protected:
    void OnEnable() override;
    void OnDisable() override;
private:
    bool _pending = false;
    int _renderCount = 0;
    unsigned _cubemap = 0, _depth = 0, _framebuffer = 0;
    int _allocatedResolution = 0;
    unsigned long _contextGeneration = 0;
};

}  // namespace runtime::render
