#pragma once
// A collision shape on an object. On (or below) an object with a RigidBody it is part of that
// body's shape; otherwise it is static geometry that follows its object's transform (checked
// before every step).
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <memory>

class btCollisionShape;
class btCollisionObject;

namespace runtime::physics {

class RigidBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    /// Centre of the shape in the object's frame, m.
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 metres);
    /// Coulomb friction coefficient (0.6 by default).
    float Friction() const { return _friction; }
    void SetFriction(float coefficient);
    /// Restitution 0..1 (0 by default).
    float Bounciness() const { return _bounciness; }
    void SetBounciness(float restitution);

    /// The body this collider belongs to, or nullptr when it is static.
    RigidBody* AttachedRigidbody() const;
    /// Unique for the life of the program; names the collider in ignore pairs.
    std::uint32_t Id() const { return _id; }

    /// A new Bullet shape in the collider's own frame (centre not applied; object scale is ignored).
    virtual std::unique_ptr<btCollisionShape> CreateShape() const = 0;
    /// Volume of the shape, m³ (weights the centre of mass of a compound body).
    virtual float Volume() const = 0;
    /// False for shapes that can only be static geometry.
    virtual bool CanBeDynamic() const { return true; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Size-changing setters call this so the owning body or static object is rebuilt.
    void ShapeChanged();

private:
    friend class RigidBody;
    friend class World;
    void AddStatic();
    void RemoveStatic();
    void PlaceStatic();
    void FollowTransform();

    struct StaticObject;
    std::unique_ptr<StaticObject> _static;
    Vector3 _center{0, 0, 0};
    float _friction = 0.6f;
    float _bounciness = 0;
    std::uint32_t _id;
};

}  // namespace runtime::physics
