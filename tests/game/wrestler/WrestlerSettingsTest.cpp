// A fighter's mass and joint break force follow the settings from its start until it is gone.
#include "LocomotionRig.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/ConfigurableJointWrapper.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Assets::Scripts;
using wrestler_tests::LocomotionRig;
using Settings = SettingsManager::Settings;

/// The break force every joint has and the mass every part has; -1 where they differ.
struct Bound {
    float breakForce = 0, mass = 0;
};
// The set keeps distinct values only, so one element means that all agree: {5} gives 5, while {1,
// 5} gives -1, as does an empty set.
float Common(const std::set<float>& values) { return values.size() == 1 ? *values.begin() : -1; }
Bound Read(const Wrestler& w) {
    std::set<float> forces, masses;
    for (const auto& part : w.BodyParts->BodyParts) {
        masses.insert(part->Body->Mass());
        // A part without a joint adds its mass but no break force.
        if (auto* joint = part->JointWrapper()) forces.insert(joint->BreakForce());
    }
    return {Common(forces), Common(masses)};
}

void ChangeThreshold(float value) {
    SettingsManager::Current.DismemberThreshold = value;  // the panel writes, then announces
    SettingsManager::OnDismemberChanged.Raise(value);
}

// The new value is stored before it is announced, so a handler that reads Current instead of the
// argument sees it too.
void ChangeMass(float value) {
    SettingsManager::Current.CharactersMass = value;
    SettingsManager::OnMassChanged.Raise(value);
}

// Changes the threshold first and the mass second, so the last value, 5 * 500 = 2500, is right
// only if a mass change also recomputes the force with the threshold set earlier.
TEST(WrestlerSettings, BreakForceIsMassTimesThresholdThroughEitherChange) {
    LocomotionRig rig;
    const Settings defaults;
    EXPECT_FLOAT_EQ(Read(*rig.Red).breakForce, defaults.CharactersMass * defaults.DismemberThreshold);
    EXPECT_FLOAT_EQ(Read(*rig.Red).mass, defaults.CharactersMass);
    ChangeThreshold(500);
    EXPECT_FLOAT_EQ(Read(*rig.Red).breakForce, defaults.CharactersMass * 500);
    ChangeMass(5);
    EXPECT_FLOAT_EQ(Read(*rig.Red).mass, 5);
    EXPECT_FLOAT_EQ(Read(*rig.Red).breakForce, 5 * 500) << "recomputed with the new mass";
    EXPECT_FLOAT_EQ(rig.Red->BodyParts->JointBreakForce(), 5 * 500);
}

TEST(WrestlerSettings, AFighterNotUsingThemKeepsItsOwnAndIgnoresChanges) {
    // Blue opts out while the rig is being set up, before the settings would reach it; Red keeps
    // following them.
    LocomotionRig rig([](Wrestler&, Wrestler& blue) { blue.UseSettings = false; });
    const Bound own = Read(*rig.Blue);
    EXPECT_FLOAT_EQ(own.mass, 1) << "the registry's own mass";
    ChangeThreshold(700);
    ChangeMass(4);
    EXPECT_FLOAT_EQ(Read(*rig.Blue).mass, own.mass);
    EXPECT_FLOAT_EQ(Read(*rig.Blue).breakForce, own.breakForce);
    // Red's 4 * 700 = 2800 proves that both changes were announced, so Blue's unchanged values
    // mean it ignored them.
    EXPECT_FLOAT_EQ(Read(*rig.Red).breakForce, 4 * 700);
}

TEST(WrestlerSettings, SpawnIsAnnouncedBeforeTheSettingsApply) {
    float massAtSpawn = 0;
    // Added before the rig exists, because building the rig spawns the fighters. A result still at
    // 0 would mean the handler never ran for Red.
    const auto spawned = Wrestler::OnWrestlerSpawned.Add([&](Wrestler* w) {
        if (w->Name == "Red") massAtSpawn = w->BodyParts->BodyPartsMass();
    });
    LocomotionRig rig;
    // The handler refers to a local variable, so it must be gone before the test returns.
    Wrestler::OnWrestlerSpawned.Remove(spawned);
    EXPECT_FLOAT_EQ(massAtSpawn, 1);
    EXPECT_FLOAT_EQ(rig.Red->BodyParts->BodyPartsMass(), Settings{}.CharactersMass);
}

TEST(WrestlerSettings, NothingReachesAFighterOnceItIsGone) {
    LocomotionRig rig;
    // Counted with both fighters alive, so losing Red must take exactly one handler off each
    // event.
    const std::size_t massHandlers = SettingsManager::OnMassChanged.Count();
    const std::size_t thresholdHandlers = SettingsManager::OnDismemberChanged.Count();
    runtime::Object::Destroy(&rig.Red->GetObject());
    // The destroyed fighter is given a frame to go before the handlers are counted again.
    rig.App.Frames(1);
    EXPECT_EQ(SettingsManager::OnMassChanged.Count(), massHandlers - 1);
    EXPECT_EQ(SettingsManager::OnDismemberChanged.Count(), thresholdHandlers - 1);
    ChangeMass(6);  // reaches only the fighter still there
    ChangeThreshold(900);
    // Blue still follows both changes, 6 * 900 = 5400, so Red's removal did not take Blue's
    // handlers along.
    EXPECT_FLOAT_EQ(Read(*rig.Blue).breakForce, 6 * 900);
}

}  // namespace
