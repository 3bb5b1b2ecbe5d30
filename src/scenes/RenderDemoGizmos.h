#pragma once
// Debug-style lines for the render demo: a centre-of-mass sphere around each figure and the line
// between them, drawn over everything after the camera on the same object has rendered.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Ref.h"
#include "runtime/render/Graphics.h"

#include <memory>
#include <vector>

namespace runtime::render {
class Material;
}

namespace Scenes {

class RenderDemoGizmos : public runtime::Component {
public:
    /// The figures to mark (their roots).
    std::vector<runtime::Ref<runtime::Object>> Figures;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Draw();
    void AddCircle(runtime::Vector3 centre, float radius, runtime::Vector3 u, runtime::Vector3 v, runtime::Color color);
    std::shared_ptr<runtime::render::Material> _material;
    std::vector<runtime::render::Line> _lines;
    runtime::EventHandle _hook = 0;
};

}  // namespace Scenes
