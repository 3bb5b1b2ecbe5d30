#pragma once
// A sphere around its centre.
#include "runtime/physics/Collider.h"

namespace runtime::physics {

class SphereCollider : public Collider {
public:
    /// m (0.5 by default).
    float Radius() const { return _radius; }
    void SetRadius(float metres);

    std::unique_ptr<btCollisionShape> CreateShape() const override;
    float Volume() const override;

private:
    float _radius = 0.5f;
};

}  // namespace runtime::physics
