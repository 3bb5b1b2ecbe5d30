#pragma once
// Forward-and-backward reaching IK for one chain of target-pose bones (an arm or a leg). It sits
// on the chain's end bone, works in the frame of the first ancestor above the chain so that
// moving the whole pose does not disturb it, and solves only when asked.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

#include <vector>

namespace Ragdolls::Engine::Physics {

class FabrikSolver : public runtime::Component {
public:
    /// Authored configuration; the chain is set up from it as soon as the component exists.
    struct Settings {
        int ChainLength = 2;
        runtime::Ref<runtime::Object> Target{};  ///< made at the end bone when empty
        runtime::Ref<runtime::Object> Pole{};    ///< may be empty
        int Iterations = 10;
        float Delta = 0.001f;                  ///< m
        float SnapBackStrength = 1;            ///< 0..1
        bool RotateEndBone = false;
    };

    FabrikSolver();
    explicit FabrikSolver(Settings settings);

    int ChainLength = 2;  ///< bones above the end bone that belong to the chain
    runtime::Ref<runtime::Object> Target;
    runtime::Ref<runtime::Object> Pole;
    int Iterations = 10;
    float Delta = 0.001f;
    float SnapBackStrength = 1;
    std::vector<float> BonesLength;  ///< m, ChainLength entries
    float CompleteLength = 0;        ///< m
    std::vector<runtime::Transform*> Bones;  ///< top bone first, end bone last
    std::vector<runtime::Vector3> Positions;
    std::vector<runtime::Vector3> StartDirectionSucc;
    std::vector<runtime::Quaternion> StartRotationBone;
    runtime::Quaternion StartRotationTarget{1, 0, 0, 0};
    runtime::Transform* Root = nullptr;  ///< nullptr: root space is world space
    bool RotateEndBone = false;
    bool DrawGizmos = false;

    /// Reads the chain's rest shape; throws std::runtime_error when the chain is longer than the
    /// ancestor chain.
    void Init();
    /// One solve: the end bone reaches toward Target, middle bones bent toward Pole.
    void ResolveIK();

    runtime::Vector3 GetPositionRootSpace(const runtime::Transform& node) const;
    void SetPositionRootSpace(runtime::Transform& node, runtime::Vector3 position) const;
    runtime::Quaternion GetRotationRootSpace(const runtime::Transform& node) const;
    void SetRotationRootSpace(runtime::Transform& node, runtime::Quaternion rotation) const;

protected:
    void Awake() override;

private:
    void StretchToward(runtime::Vector3 target);
    void Reach(runtime::Vector3 target);
    void BendTowardPole();
    void WriteBones(runtime::Quaternion targetRotation);
};

}  // namespace Ragdolls::Engine::Physics
