#pragma once
// The registry of one ragdoll's body parts in their fixed order: a part's id is its index, and
// every per-part array the network carries or the replay records uses that order. Finds parts
// by name, applies self-collision, break force and mass to all parts, and recomputes the
// ragdoll's centre of mass after every physics step.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Ragdolls::Engine::Physics {

class BodyPart;

class PuppetBodyParts : public runtime::Component {
public:
    runtime::Ref<runtime::Object> Hips;
    runtime::Ref<runtime::Object> TargetPoseRoot;
    std::vector<runtime::Ref<BodyPart>> BodyParts;
    runtime::Vector3 CenterOfMass{0, 0, 0};  ///< world, m, after the last physics step

    /// Authoring step: BodyPart::Setup(i) on every entry, in order.
    void SetupBodyParts();
    /// Recomputes CenterOfMass from the parts that are not severed.
    void OnPhysics(float timeStep);
    /// The first part with exactly this name, or nullptr (a miss is not cached).
    BodyPart* GetBodyPart(const std::string& name);
    /// Name → id, fixed for every ragdoll by the first one asked; throws for an unknown name.
    std::uint8_t GetBodyPartId(const std::string& name);

    bool SelfCollisionEnabled() const { return _selfCollisionEnabled; }
    void SetSelfCollisionEnabled(bool enabled);
    float JointBreakForce() const { return _jointBreakForce; }  ///< N
    void SetJointBreakForce(float newtons);
    float BodyPartsMass() const { return _bodyPartsMass; }  ///< kg, of each part
    void SetBodyPartsMass(float kilograms);

    /// Forgets the shared name → id table (a fresh process, for tests).
    static void ResetIds() { _nameToId.clear(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unordered_map<std::string, runtime::Ref<BodyPart>> _nameToBodyPart;
    static std::map<std::string, std::uint8_t> _nameToId;
    bool _selfCollisionEnabled = false;
    float _jointBreakForce = std::numeric_limits<float>::infinity();
    float _bodyPartsMass = 1;
    runtime::EventHandle _onPostPhysics = 0;
};

}  // namespace Ragdolls::Engine::Physics
