#pragma once
// Draws a shared mesh with a shared material at its object's transform, in the cameras whose
// culling mask has the object's layer.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <memory>

namespace runtime::render {

class Mesh;
class Material;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<render::Mesh> mesh, std::shared_ptr<render::Material> material)
        : Mesh(std::move(mesh)), SharedMaterial(std::move(material)) {}

    std::shared_ptr<render::Mesh> Mesh;
    std::shared_ptr<render::Material> SharedMaterial;
    /// Multiplies the material colour for this renderer only (pain tints and the like).
    Color Tint{1, 1, 1, 1};
    bool CastShadows = true;
    bool ReceiveShadows = true;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace runtime::render
