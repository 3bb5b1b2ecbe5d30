#pragma once
// One rigid piece of a ragdoll: its body, colliders, matching target-pose bone, parent and child
// parts, and its damage state. Reports the collisions it takes; a broken or cut joint severs it
// and everything below it.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"
#include "runtime/physics/Collision.h"

#include <cstdint>
#include <string>
#include <vector>

namespace runtime::physics {
class Collider;
class RigidBody;
}  // namespace runtime::physics

namespace Assets::Scripts {
class Wrestler;
}

namespace Ragdolls::Engine::Physics {

class ConfigurableJointWrapper;

class BodyPart : public runtime::Component,
                 public runtime::physics::ICollisionHandler,
                 public runtime::physics::IJointBreakHandler {
public:
    using CollisionDelegate = runtime::Event<const runtime::physics::Collision&, BodyPart*>;
    using FloatDelegate = runtime::Event<float, BodyPart*>;
    using VoidDelegate = runtime::Event<BodyPart*>;

    std::string Name;
    std::uint8_t Id = 0;  ///< index in the ragdoll's PuppetBodyParts::BodyParts
    runtime::Ref<runtime::physics::RigidBody> Body;
    std::vector<runtime::Ref<runtime::physics::Collider>> Colliders;
    runtime::Ref<runtime::Object> Target;  ///< target-pose bone of the same name
    float DamageSensitivity = 1;
    runtime::Ref<Assets::Scripts::Wrestler> Owner;  ///< filled by the wrestler that owns the ragdoll
    runtime::Ref<BodyPart> Parent;                  ///< empty for the root part
    std::vector<runtime::Ref<BodyPart>> Children;   ///< in sibling order
    bool IsCut = false;
    bool Severed = false;
    runtime::Ref<runtime::Object> Origin;  ///< stump marker on the parent, +Z along the bone
    CollisionDelegate OnCollision;
    FloatDelegate OnCut;    ///< break force (N) and the part whose joint broke
    VoidDelegate OnSever;
    float Pain = 0;  ///< 0..1

    /// The wrapper on this object; empty for the root part.
    ConfigurableJointWrapper* JointWrapper();
    runtime::Vector3 TransformPosition() const;  ///< world, m
    void SetTransformPosition(runtime::Vector3 metres);
    runtime::Vector3 BodyPosition() const;  ///< world, m
    void SetBodyPosition(runtime::Vector3 metres);

    /// Authoring step: fills the references and the id, and makes the Origin marker once.
    void Setup(std::uint8_t id);
    /// Cuts the part off at its joint (nothing without a live joint).
    void Cut();
    /// Marks this part and every part below it severed; OnSever is raised bottom-up.
    void Sever();

    void OnCollisionEnter(const runtime::physics::Collision& collision) override;
    void OnJointBreak(float breakForce) override;

private:
    void CreateOrigin();

    runtime::Ref<ConfigurableJointWrapper> _joint;
};

}  // namespace Ragdolls::Engine::Physics
