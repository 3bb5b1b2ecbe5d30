#pragma once
// An axis-aligned box in its object's frame.
#include "runtime/physics/Collider.h"

namespace runtime::physics {

class BoxCollider : public Collider {
public:
    /// Full edge lengths, m (1 × 1 × 1 by default).
    Vector3 Size() const { return _size; }
    void SetSize(Vector3 metres);

    std::unique_ptr<btCollisionShape> CreateShape() const override;
    float Volume() const override;

private:
    Vector3 _size{1, 1, 1};
};

}  // namespace runtime::physics
