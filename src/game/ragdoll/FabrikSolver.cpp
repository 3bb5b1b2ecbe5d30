/*
 * Bends a chain of bones so that its end bone reaches for a target, using the FABRIK method. Init
 * records the rest shape relative to Root, and ResolveIK works from that record: it copies the
 * bone positions, moves the copies and writes them back to the transforms at the end. A target at
 * or beyond the chain's full length gives a straight chain; a nearer one is approached by
 * iteration. The pole then turns the middle joints, and WriteBones derives the rotations from the
 * final positions.
 */
#include "game/ragdoll/FabrikSolver.h"

#include "runtime/core/Object.h"

#include <cmath>
#include <stdexcept>

namespace Ragdolls::Engine::Physics {

using runtime::Quaternion;
using runtime::Transform;
using runtime::Vector3;

namespace {

// Coincident bones have no direction; keeping them coincident beats spreading NaN.
Vector3 Direction(Vector3 v) {
    const float length = glm::length(v);
    return length > 1e-9f ? v / length : Vector3(0);
}

// The normal must have length 1, or the distance taken off is scaled wrongly.
Vector3 ProjectOnPlane(Vector3 point, Vector3 planePoint, Vector3 unitNormal) {
    return point - glm::dot(point - planePoint, unitNormal) * unitNormal;
}

// Both vectors should lie in the plane across the axis; they need not be unit length, as atan2
// uses only the ratio. From (1,0,0) to (0,1,0) about (0,0,1) gives +π/2, and swapped -π/2.
float SignedAngleRadians(Vector3 from, Vector3 to, Vector3 unitAxis) {
    return std::atan2(glm::dot(glm::cross(from, to), unitAxis), glm::dot(from, to));
}

}  // namespace

FabrikSolver::FabrikSolver() : FabrikSolver(Settings{}) {}

FabrikSolver::FabrikSolver(Settings settings)
    : ChainLength(settings.ChainLength),
      Target(settings.Target),
      Pole(settings.Pole),
      Iterations(settings.Iterations),
      Delta(settings.Delta),
      SnapBackStrength(settings.SnapBackStrength),
      RotateEndBone(settings.RotateEndBone) {}

// The bones must already be parented and in their rest pose at this point, because Init takes what
// it finds as the rest shape.
void FabrikSolver::Awake() { Init(); }

void FabrikSolver::Init() {
    const int n = ChainLength;
    Bones.assign(n + 1, nullptr);
    Positions.assign(n + 1, Vector3(0));
    StartDirectionSucc.assign(n + 1, Vector3(0));
    StartRotationBone.assign(n + 1, Quaternion(1, 0, 0, 0));
    BonesLength.assign(n, 0);

    Root = &GetTransform();
    // Climbs ChainLength + 1 steps, to the first ancestor above the chain. With length 2 that is
    // the end bone's third ancestor. If the top bone has no parent, Root ends as nullptr and root
    // space is world space.
    for (int i = 0; i <= n; ++i) {
        if (!Root) throw std::runtime_error("The chain value is longer than the ancestor chain!");
        Root = Root->Parent();
    }

    // Has to follow the search for Root, since the root-space helpers depend on it.
    if (!Target) {
        runtime::Object& made = runtime::Object::Create(GetObject().Name() + " Target");
        SetPositionRootSpace(made.GetTransform(), GetPositionRootSpace(GetTransform()));
        Target = &made;
    }
    StartRotationTarget = GetRotationRootSpace(Target->GetTransform());

    CompleteLength = 0;
    Transform* current = &GetTransform();
    // Walks from the end bone up, so Bones[i + 1] is already filled when bone i measures the way
    // to its successor.
    for (int i = n; i >= 0; --i) {
        Bones[i] = current;
        StartRotationBone[i] = GetRotationRootSpace(*current);
        if (i == n) {
            StartDirectionSucc[i] = GetPositionRootSpace(Target->GetTransform()) - GetPositionRootSpace(*current);
        } else {
            StartDirectionSucc[i] = GetPositionRootSpace(*Bones[i + 1]) - GetPositionRootSpace(*current);
            BonesLength[i] = glm::length(StartDirectionSucc[i]);
            CompleteLength += BonesLength[i];
        }
        current = current->Parent();
    }
}

void FabrikSolver::ResolveIK() {
    if (!Target) return;
    // Only a changed ChainLength triggers a new set-up, which then takes the current pose as the
    // rest shape.
    if (static_cast<int>(BonesLength.size()) != ChainLength) Init();

    for (std::size_t i = 0; i < Bones.size(); ++i) Positions[i] = GetPositionRootSpace(*Bones[i]);
    const Vector3 target = GetPositionRootSpace(Target->GetTransform());
    const Quaternion targetRotation = GetRotationRootSpace(Target->GetTransform());

    const Vector3 toTarget = target - GetPositionRootSpace(*Bones[0]);
    // Compares squares to avoid a root. With a chain of 0.6 m and a target 0.7 m away, 0.49 >=
    // 0.36 stretches the chain, and its end stops 0.1 m short.
    if (glm::dot(toTarget, toTarget) >= CompleteLength * CompleteLength) {
        StretchToward(target);
    } else {
        Reach(target);
    }
    if (Pole) BendTowardPole();
    WriteBones(targetRotation);
}

void FabrikSolver::StretchToward(Vector3 target) {
    const Vector3 direction = Direction(target - Positions[0]);
    for (int i = 1; i <= ChainLength; ++i) Positions[i] = Positions[i - 1] + direction * BonesLength[i - 1];
}

void FabrikSolver::Reach(Vector3 target) {
    const int n = ChainLength;
    // Pulls the chain back toward its rest shape before solving. Strength 1 starts each solve from
    // the rest shape, so earlier results have no influence; 0 starts from the current pose.
    for (int i = 0; i < n; ++i)
        Positions[i + 1] = runtime::Lerp(Positions[i + 1], Positions[i] + StartDirectionSucc[i], SnapBackStrength);

    for (int iteration = 0; iteration < Iterations; ++iteration) {
        // Backward pass: puts the end on the target and restores the bone lengths toward the top.
        // It stops at 1 because the top bone stays anchored.
        for (int i = n; i >= 1; --i) {
            if (i == n)
                Positions[i] = target;
            else
                Positions[i] = Positions[i + 1] + Direction(Positions[i] - Positions[i + 1]) * BonesLength[i];
        }
        // Forward pass: restores the lengths from the anchored top bone down, which may pull the
        // end off the target again. The miss is therefore measured after this pass.
        for (int i = 1; i <= n; ++i)
            Positions[i] = Positions[i - 1] + Direction(Positions[i] - Positions[i - 1]) * BonesLength[i - 1];
        const Vector3 miss = Positions[n] - target;
        if (glm::dot(miss, miss) < Delta * Delta) break;
    }
}

// Turns each middle joint about the line through its two neighbours. That keeps its distance to
// both, so the bone lengths survive. A joint lying exactly on that line gives atan2(0, 0) = 0 and
// is not turned.
void FabrikSolver::BendTowardPole() {
    const Vector3 pole = GetPositionRootSpace(Pole->GetTransform());
    for (int i = 1; i < ChainLength; ++i) {
        const Vector3 normal = Direction(Positions[i + 1] - Positions[i - 1]);
        const Vector3 projectedPole = ProjectOnPlane(pole, Positions[i - 1], normal);
        const Vector3 projectedBone = ProjectOnPlane(Positions[i], Positions[i - 1], normal);
        const float angle =
            SignedAngleRadians(projectedBone - Positions[i - 1], projectedPole - Positions[i - 1], normal);
        Positions[i] = glm::angleAxis(angle, normal) * (Positions[i] - Positions[i - 1]) + Positions[i - 1];
    }
}

void FabrikSolver::WriteBones(Quaternion targetRotation) {
    const int n = ChainLength;
    // Goes from the top down, because turning a bone carries its children along; each child is
    // then put in its own place.
    for (int i = 0; i <= n; ++i) {
        if (i < n) {
            // The turn that takes the rest direction to the solved one, applied on top of the
            // bone's start rotation. An unchanged direction gives back the rest rotation relative
            // to Root.
            const Quaternion turn = runtime::FromToRotation(StartDirectionSucc[i], Positions[i + 1] - Positions[i]);
            SetRotationRootSpace(*Bones[i], turn * glm::inverse(StartRotationBone[i]));
        } else if (RotateEndBone) {
            // Works out to the target's turn since Init applied to the end bone's start rotation,
            // so the two need not be aligned at rest.
            SetRotationRootSpace(*Bones[i],
                                 glm::inverse(targetRotation) * StartRotationTarget * glm::inverse(StartRotationBone[i]));
        }
        SetPositionRootSpace(*Bones[i], Positions[i]);
    }
}

// Root-space rotations are stored as Q⁻¹·R and written back as R·q; the solver's products
// above are built for exactly that pairing.
Vector3 FabrikSolver::GetPositionRootSpace(const Transform& node) const {
    // Undoes Root's translation and rotation only; scale is not taken out, so lengths stay in
    // world metres.
    if (!Root) return node.Position();
    return glm::inverse(Root->Rotation()) * (node.Position() - Root->Position());
}

void FabrikSolver::SetPositionRootSpace(Transform& node, Vector3 position) const {
    node.SetPosition(Root ? Root->Rotation() * position + Root->Position() : position);
}

Quaternion FabrikSolver::GetRotationRootSpace(const Transform& node) const {
    if (!Root) return node.Rotation();
    return glm::inverse(node.Rotation()) * Root->Rotation();
}

void FabrikSolver::SetRotationRootSpace(Transform& node, Quaternion rotation) const {
    node.SetRotation(Root ? Root->Rotation() * rotation : rotation);
}

}  // namespace Ragdolls::Engine::Physics
