/*
 * Links a part to its body, colliders, neighbours and target bone, and passes physics callbacks on
 * as events. Setup fills the links that the other methods read, so it has to run before them.
 * Damage takes two routes to the same end: Cut severs at once and leaves the physics step to
 * report the break, while a joint broken by force arrives straight at OnJointBreak. Either way
 * OnSever is raised before OnCut.
 */
#include "game/ragdoll/BodyPart.h"

#include "game/frame/Utils.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "runtime/core/Object.h"
#include "runtime/physics/Collider.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"

namespace Ragdolls::Engine::Physics {

using runtime::Transform;
using runtime::Vector3;
using runtime::physics::Collider;
using runtime::physics::RigidBody;

// Looked up on first use and kept. While no wrapper is found nothing is stored, so the next call
// searches again.
ConfigurableJointWrapper* BodyPart::JointWrapper() {
    if (!_joint) {
        if (auto* wrapper = GetComponent<ConfigurableJointWrapper>()) _joint = wrapper;
    }
    return _joint.Get();
}

Vector3 BodyPart::TransformPosition() const { return GetTransform().Position(); }
void BodyPart::SetTransformPosition(Vector3 metres) { GetTransform().SetPosition(metres); }
Vector3 BodyPart::BodyPosition() const { return Body->Position(); }
void BodyPart::SetBodyPosition(Vector3 metres) { Body->SetPosition(metres); }

void BodyPart::Setup(std::uint8_t id) {
    Body = GetComponent<RigidBody>();
    Name = Body->GetObject().Name();
    Id = id;
    Target = nullptr;
    // The part itself bears the same name under the same root, so the result depends on search
    // order. CharacterBuilder creates the target bones before the ragdoll and one level higher.
    if (Transform* bone = Utils::FindDeepChild(&GetTransform().Root(), Name)) Target = &bone->GetObject();
    Colliders.clear();
    for (Collider* collider : Body->GetObject().GetComponents<Collider>()) Colliders.emplace_back(collider);
    if (Transform* parent = GetTransform().Parent())
        if (auto* parentPart = parent->GetObject().GetComponent<BodyPart>()) Parent = parentPart;
    Children.clear();
    for (Transform* child : GetTransform().Children())
        if (auto* childPart = child->GetObject().GetComponent<BodyPart>()) Children.emplace_back(childPart);
    if (Parent && !Origin) CreateOrigin();
}

void BodyPart::CreateOrigin() {
    runtime::Object& marker = runtime::Object::Create(Name + "_Origin");
    Transform& t = marker.GetTransform();
    // Parent->Body is filled by the parent's own Setup, so parents must be set up before their
    // children.
    const Vector3 from = Parent->Body->WorldCenterOfMass();
    const Vector3 to = Body->Position();
    // The direction runs from the parent's centre of mass to this body: from (0, 1, 0) to (0.4, 1,
    // 0), the marker's +Z points along world +X. The next call moves the marker to the body's
    // position and keeps that rotation.
    t.SetPositionAndRotation(from, runtime::LookRotation(to - from));
    t.SetPosition(to);
    t.SetParent(&Parent->GetTransform(), true);
    Origin = &marker;
}

void BodyPart::Cut() {
    ConfigurableJointWrapper* wrapper = JointWrapper();
    if (!wrapper) return;
    runtime::physics::ConfigurableJoint* joint = wrapper->Joint();
    if (!joint) return;
    // A zero break force makes the physics step break the joint and report it.
    joint->SetBreakForce(0);
    IsCut = true;
    Sever();
}

void BodyPart::Sever() {
    // After Cut, the later OnJointBreak comes through here again; this check keeps OnSever from
    // being raised twice. It also skips a branch that was severed earlier.
    if (Severed) return;
    Severed = true;
    for (const runtime::Ref<BodyPart>& child : Children)
        if (child) child->Sever();
    if (OnSever.Count() > 0) OnSever.Raise(this);
}

void BodyPart::OnCollisionEnter(const runtime::physics::Collision& collision) {
    if (OnCollision.Count() > 0) OnCollision.Raise(collision, this);
}

void BodyPart::OnJointBreak(float breakForce) {
    IsCut = true;
    Sever();
    OnCut.Raise(breakForce, this);
}

}  // namespace Ragdolls::Engine::Physics
