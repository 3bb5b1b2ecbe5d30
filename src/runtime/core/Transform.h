#pragma once
// Position, rotation and scale of an object, relative to its parent, and the hierarchy itself.
// The world pose is worked out on demand and kept until this transform or one above it changes,
// so reading it is not safe from several threads at once.
#include "runtime/core/Math.h"
#include "runtime/core/Ref.h"

#include <string>
#include <vector>

namespace runtime {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : _owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& GetObject() const { return _owner; }
    const std::string& Name() const;

    // Hierarchy
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children.at(index); }
    /// Re-parents; with `keepWorld` the world pose stays and the local pose is recomputed.
    void SetParent(Transform* parent, bool keepWorld = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;
    /// Direct child with this exact name, or nullptr.
    Transform* Find(const std::string& name) const;

    // Local pose (metres, unit quaternion, scale factors)
    Vector3 LocalPosition() const { return _localPosition; }
    Quaternion LocalRotation() const { return _localRotation; }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalPosition(Vector3 p) {
        _localPosition = p;
        ForgetWorldPose();
    }
    void SetLocalRotation(Quaternion q) {
        _localRotation = glm::normalize(q);
        ForgetWorldPose();
    }
    void SetLocalScale(Vector3 s) {
        _localScale = s;
        ForgetWorldPose();
    }
    Vector3 LocalEulerAngles() const { return runtime::EulerAngles(_localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) {
        _localRotation = Euler(degrees);
        ForgetWorldPose();
    }

    // World pose
    Vector3 Position() const;
    Quaternion Rotation() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    Vector3 EulerAngles() const { return runtime::EulerAngles(Rotation()); }
    /// Product of the scales up the hierarchy (exact without rotated non-uniform scale).
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    /// Local-to-world matrix, scale included.
    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return glm::inverse(Rotation()) * world; }

private:
    friend class Object;
    void DetachChild(Transform* child);
    /// Drops the cached world pose here and below. A transform whose cache is gone has none
    /// cached below it either, so the walk stops there.
    void ForgetWorldPose();

    Object& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0, 0, 0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1, 1, 1};
    mutable Matrix4 _localToWorld{1.0f};
    mutable Quaternion _rotation{1, 0, 0, 0};
    mutable bool _hasLocalToWorld = false;
    mutable bool _hasRotation = false;
};

}  // namespace runtime
