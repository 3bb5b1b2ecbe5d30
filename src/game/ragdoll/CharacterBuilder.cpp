/*
 * Turns a character definition into a top object with two trees of the same shape: plain
 * target-pose bones and, below "Ragdoll", physical parts with bodies, colliders and joints. Both
 * trees keep the definition's order, so one index finds a part's data, its bone and its rigid
 * piece. Build places the top object first, creates both trees unrotated, and only then poses the
 * bones. After that it registers the parts, adds the IK chains and sets the joints up. The order
 * matters, since bodies and joints take their rest state from where the objects stand when they
 * are made.
 */
#include "game/ragdoll/CharacterBuilder.h"

#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/FabrikSolver.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/SphereCollider.h"

namespace Ragdolls::Engine::Physics {

using runtime::Object;
using runtime::Quaternion;
using runtime::Transform;
using runtime::Vector3;
namespace physics = runtime::physics;
using Part = CharacterDefinition::Part;

namespace {

// Parents precede their children in a definition, so one pass builds a nested tree whose local
// rotations are all identity: every node shares the rig frame of the hips.
std::vector<Object*> BuildTree(const CharacterDefinition& character, Transform& under) {
    std::vector<Object*> nodes;
    for (const Part& part : character.Parts) {
        // A negative index marks a part without a parent, which hangs directly on the given
        // holder.
        const int parent = character.IndexOf(part.Parent);
        Transform& holder = parent < 0 ? under : nodes[parent]->GetTransform();
        Object& node = Object::Create(part.Name, &holder);
        const Vector3 parentPosition = parent < 0 ? Vector3(0) : character.Parts[parent].Position;
        // Definition positions share one frame, so the parent's is subtracted: a part at (0, 1.5,
        // 0) under one at (0, 1.1, 0) gets the local position (0, 0.4, 0). This works as plain
        // subtraction only because no node is rotated yet.
        node.GetTransform().SetLocalPosition(part.Position - parentPosition);
        nodes.push_back(&node);
    }
    return nodes;
}

void AddCollider(Object& node, const CharacterDefinition::Shape& shape) {
    // Each shape kind must set this pointer, because the centre is applied through it after the
    // switch. A new kind needs its own case.
    physics::Collider* collider = nullptr;
    switch (shape.Kind) {
        case CharacterDefinition::ShapeKind::Box: {
            auto& box = node.AddComponent<physics::BoxCollider>();
            box.SetSize(shape.Size);
            collider = &box;
            break;
        }
        case CharacterDefinition::ShapeKind::Sphere: {
            auto& sphere = node.AddComponent<physics::SphereCollider>();
            sphere.SetRadius(shape.Radius);
            collider = &sphere;
            break;
        }
        case CharacterDefinition::ShapeKind::Capsule: {
            auto& capsule = node.AddComponent<physics::CapsuleCollider>();
            capsule.SetRadius(shape.Radius);
            capsule.SetHeight(shape.Height);
            capsule.SetDirection(shape.Direction);
            collider = &capsule;
            break;
        }
    }
    collider->SetCenter(shape.Center);
}

// Adds the joint to the child's object and connects it to the parent's body, so breaking it
// detaches the child. Twist has separate low and high limits, while each swing axis takes a single
// value.
void AddJoint(Object& node, physics::RigidBody& parentBody, const CharacterDefinition::Joint& spec) {
    auto& joint = node.AddComponent<physics::ConfigurableJoint>();
    joint.SetAxis(spec.Axis);
    joint.SetSecondaryAxis(spec.SecondaryAxis);
    joint.SetAngularXMotion(physics::JointMotion::Limited);
    joint.SetAngularYMotion(physics::JointMotion::Limited);
    joint.SetAngularZMotion(physics::JointMotion::Limited);
    joint.SetLowAngularXLimit(spec.LowTwist);
    joint.SetHighAngularXLimit(spec.HighTwist);
    joint.SetAngularYLimit(spec.SwingY);
    joint.SetAngularZLimit(spec.SwingZ);
    joint.SetSlerpDrive({.PositionSpring = spec.Spring, .PositionDamper = spec.Damper, .MaximumForce = spec.MaximumForce});
    joint.SetConnectedBody(&parentBody);
    // BodyPart finds its joint through this wrapper. A part without a joint gets none, so Cut does
    // nothing on it.
    node.AddComponent<ConfigurableJointWrapper>();
}

std::vector<Object*> BuildRagdoll(const CharacterDefinition& character, Transform& under) {
    std::vector<Object*> nodes = BuildTree(character, under);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const Part& part = character.Parts[i];
        // The collider and mass must be in place before RefreshShape below, which works from them.
        auto& body = nodes[i]->AddComponent<physics::RigidBody>();
        AddCollider(*nodes[i], part.Collider);
        body.SetMass(part.Mass);
        // Also places the body where its object stands: a scene builder runs before any body
        // enters the world, and the origin markers below read body positions.
        body.RefreshShape();
        // The parent's body already exists here, because parents come earlier in the list and each
        // pass adds its body before moving on.
        if (part.ToParent)
            AddJoint(*nodes[i], *nodes[character.IndexOf(part.Parent)]->GetComponent<physics::RigidBody>(),
                     *part.ToParent);
        nodes[i]->AddComponent<BodyPart>();
    }
    return nodes;
}

// Effectors hang on the character's top object, which never moves, so a world position a
// controller gives them stays put; poles ride with the target pose.
void AddChains(const CharacterDefinition& character, const std::vector<Object*>& bones, Transform& top,
               PuppetPoseControl& pose) {
    Transform& root = bones.front()->GetTransform();
    for (const CharacterDefinition::Chain& chain : character.Chains) {
        Object& end = *bones[character.IndexOf(chain.EndBone)];
        Object& effector = Object::Create("IK_" + chain.Name, &top);
        // Starts at the end bone's current pose. Build has applied the rest rotations by now, so
        // the target initially coincides with the bone and asks for no movement.
        effector.GetTransform().SetPositionAndRotation(end.GetTransform().Position(), end.GetTransform().Rotation());
        Object& pole = Object::Create("Pole_" + chain.Name, &root);
        // Local to the first bone, so the pole offset is given in that bone's frame and turns with
        // it.
        pole.GetTransform().SetLocalPosition(chain.Pole);
        auto& solver = end.AddComponent<FabrikSolver>(FabrikSolver::Settings{.ChainLength = chain.ChainLength,
                                                                             .Target = &effector,
                                                                             .Pole = &pole,
                                                                             .Iterations = chain.Iterations,
                                                                             .Delta = chain.Delta,
                                                                             .SnapBackStrength = chain.SnapBackStrength,
                                                                             .RotateEndBone = chain.RotateEndBone});
        // Keyed by chain name, so names must be unique within a character; a second chain of the
        // same name would replace the first entry, though its solver would still be on the bone.
        pose.IKList[chain.Name] = IK{.Effector = &effector, .Pole = &pole, .Solver = &solver};
    }
}

}  // namespace

Quaternion CharacterBuilder::RigRotation(Vector3 facing) {
    const Vector3 up(0, 1, 0);
    // Only the horizontal part of the facing counts: (3, 5, 4) gives (-0.6, 0, -0.8). The facing
    // must not be vertical or zero, since nothing would be left to normalize.
    const Vector3 back = -glm::normalize(Vector3(facing.x, 0, facing.z));
    return glm::normalize(glm::quat_cast(glm::mat3(glm::cross(back, up), back, up)));
}

BuiltCharacter CharacterBuilder::Build(const CharacterDefinition& character, Vector3 hipsPosition, Vector3 facing) {
    Object& root = Object::Create(character.Name);
    // Must come before the trees are built, because each body is placed where its object stands in
    // the world.
    root.GetTransform().SetPositionAndRotation(hipsPosition, RigRotation(facing));

    const std::vector<Object*> bones = BuildTree(character, root.GetTransform());
    Object& ragdoll = Object::Create("Ragdoll", &root.GetTransform());
    const std::vector<Object*> parts = BuildRagdoll(character, ragdoll.GetTransform());
    // The target pose takes its rest rotations only now: the joints rest where they were built.
    for (std::size_t i = 0; i < bones.size(); ++i) bones[i]->GetTransform().SetLocalEulerAngles(character.Parts[i].RestRotation);

    auto& registry = root.AddComponent<PuppetBodyParts>();
    // The first part serves as the hips in both trees, so a definition needs at least one part and
    // must list the root first.
    registry.Hips = parts.front();
    registry.TargetPoseRoot = bones.front();
    // Keeps the definition's order, parents first, as BodyPart's origin markers need the parent's
    // body reference.
    for (Object* part : parts) registry.BodyParts.emplace_back(part->GetComponent<BodyPart>());
    // Runs once both trees are complete, because each part's Setup searches the whole character
    // for its bone and looks for parent and child parts.
    registry.SetupBodyParts();

    auto& pose = root.AddComponent<PuppetPoseControl>();
    pose.Hips = parts.front();
    pose.TargetPoseRoot = bones.front();
    AddChains(character, bones, root.GetTransform(), pose);
    pose.SetupJoints();
    return {.Root = &root, .BodyParts = &registry, .PoseControl = &pose};
}

}  // namespace Ragdolls::Engine::Physics
