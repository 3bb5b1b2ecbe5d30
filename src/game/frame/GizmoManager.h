#pragma once
// Draws the lines queued through RuntimeGizmos right after its camera (on the same object, added
// before this component) has rendered, over everything, then empties the queue. Where no camera
// carries one, keep Show false: nothing else empties the queue.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <memory>
#include <vector>

namespace runtime::render {
class Camera;
class Material;
}

class GizmoManager : public runtime::Component {
public:
    struct GizmoLine {
        runtime::Vector3 a;       ///< start, in the space of `matrix`
        runtime::Vector3 b;       ///< end, in the space of `matrix`
        runtime::Color color;
        runtime::Matrix4 matrix;  ///< applied to both points when drawn
    };

    /// The line material, made on first use.
    std::shared_ptr<runtime::render::Material> mat;
    /// Lines queued since the last draw.
    static std::vector<GizmoLine> lines;
    /// When false, nothing is queued.
    static bool Show;

    /// Draws every queued line in queue order, then empties the queue.
    void OnPostRender();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeMaterial();
    runtime::EventHandle _postRender = 0;
};
