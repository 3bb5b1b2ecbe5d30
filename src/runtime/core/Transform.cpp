/*
 * Turns local poses into world poses by walking up the parents, caching the matrix and the
 * rotation separately on first read. The world setters convert through the parent and store local
 * values, then drop the caches here and below.
 */
#include "runtime/core/Transform.h"

#include "runtime/core/Object.h"

#include <algorithm>

namespace runtime {

const std::string& Transform::Name() const { return _owner.Name(); }

void Transform::SetParent(Transform* parent, bool keepWorld) {
    // Refusing a parent from this transform's own subtree keeps the hierarchy free of cycles, on
    // which Root and IsChildOf could loop forever.
    if (parent == _parent || parent == this || (parent && parent->IsChildOf(*this))) return;
    // The world pose has to be read while the old parent is still linked.
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    if (_parent) _parent->DetachChild(this);
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    ForgetWorldPose();
    // Scale is not compensated: an unscaled root moved under a parent scaled by 2 becomes twice as
    // large.
    if (keepWorld) SetPositionAndRotation(worldPos, worldRot);
    _owner.OnParentChanged();
}

void Transform::DetachChild(Transform* child) { std::erase(_children, child); }

void Transform::ForgetWorldPose() {
    // Filling either cache first fills the same one in every ancestor, so a transform with neither
    // has no descendant holding one.
    if (!_hasLocalToWorld && !_hasRotation) return;
    _hasLocalToWorld = _hasRotation = false;
    for (Transform* child : _children) child->ForgetWorldPose();
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* c : _children)
        if (c->Name() == name) return c;
    return nullptr;
}

Quaternion Transform::Rotation() const {
    if (!_hasRotation) {
        _rotation = _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
        _hasRotation = true;
    }
    return _rotation;
}

Vector3 Transform::Position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Vector3 Transform::LossyScale() const {
    return _parent ? _parent->LossyScale() * _localScale : _localScale;
}

Matrix4 Transform::LocalToWorld() const {
    if (!_hasLocalToWorld) {
        // Applies right to left: without rotation, a point at x=1 with scale 2 and position x=5
        // lands at x=7.
        const Matrix4 local = glm::translate(Matrix4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                              glm::scale(Matrix4(1), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _hasLocalToWorld = true;
    }
    return _localToWorld;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(WorldToLocal() * Vector4(world, 1));
}

void Transform::SetPosition(Vector3 p) {
    // The inverse matrix undoes the parent's scale too: under an unrotated parent at x=10 scaled
    // by 2, world x=14 is stored as 2.
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    ForgetWorldPose();
}

void Transform::SetRotation(Quaternion q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse must stand on the left.
    _localRotation = _parent ? glm::normalize(glm::inverse(_parent->Rotation()) * q) : q;
    ForgetWorldPose();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

}  // namespace runtime
