#pragma once
// A capsule along one of its object's axes: Height is the full length, caps included.
#include "runtime/physics/Collider.h"

namespace runtime::physics {

class CapsuleCollider : public Collider {
public:
    /// m (0.5 by default).
    float Radius() const { return _radius; }
    void SetRadius(float metres);
    /// Full length including both caps, m (2 by default); never shorter than 2 × Radius.
    float Height() const { return _height; }
    void SetHeight(float metres);
    /// Axis of the capsule in the object's frame: 0 = x, 1 = y (default), 2 = z.
    int Direction() const { return _direction; }
    void SetDirection(int axis);

    std::unique_ptr<btCollisionShape> CreateShape() const override;
    float Volume() const override;

private:
    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

}  // namespace runtime::physics
