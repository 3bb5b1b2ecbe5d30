#pragma once
// Static triangle geometry (the ring, the floor). A mesh never moves with a body: on an object
// with a RigidBody it is left out of the body's shape.
#include "runtime/physics/Collider.h"

#include <vector>

namespace runtime::physics {

class MeshCollider : public Collider {
public:
    /// Vertices in the object's frame (m) and three indices per triangle.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> indices);
    std::size_t TriangleCount() const { return _indices.size() / 3; }

    std::unique_ptr<btCollisionShape> CreateShape() const override;
    float Volume() const override { return 0; }
    bool CanBeDynamic() const override { return false; }

private:
    std::vector<Vector3> _vertices;
    std::vector<int> _indices;
};

}  // namespace runtime::physics
