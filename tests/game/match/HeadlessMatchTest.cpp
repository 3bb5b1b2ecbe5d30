// The headless single-match runner used for tuning: the walk drives, the dismemberment threshold
// it applies and the figures it reports.
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/storage/Json.h"
#include "launch/HeadlessMatch.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::SettingsManager;
using Assets::Scripts::Wrestler;

TEST(HeadlessMatch, WalkDriveAtTheLowestThresholdReportsTheLeftFighterWalkingIntact) {
    fixtures::HeadlessApp app;
    Scenes::RegisterAll({.Seed = 5});
    using Control = Scenes::HeadlessMatchOptions::Control;
    const runtime::Json report = runtime::Json::parse(
        Scenes::RunHeadlessMatch({.Seed = 5, .Drive = Control::Forward, .Seconds = 5, .DismemberThreshold = 500}));
    for (const Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>())
        EXPECT_FLOAT_EQ(w->BodyParts->JointBreakForce(), SettingsManager::Current.CharactersMass * 500) << w->Name;
    ASSERT_EQ(report["fighters"].size(), 2u);
    for (const runtime::Json& f : report["fighters"]) {
        EXPECT_EQ(f["failed"], false) << f["name"];
        EXPECT_TRUE(f["severed"].empty()) << f["name"] << ": stepping tore a limb";
        EXPECT_LT(f["joint_peak"].get<float>(), SettingsManager::Current.CharactersMass * 500) << f["name"];
        if (f["name"] == "Red") {
            EXPECT_GT(f["advance"].get<float>(), 1.5f) << "the left fighter holds forward";
        }
    }
    SettingsManager::Current = {};
}

// The drive's key must go down while the fighter's controls run, or the walk push never starts
// and only the feet's lean toward the key is left: the fighter then drifts forward instead.
TEST(HeadlessMatch, WalkBackDriveReportsTheLeftFighterRetreating) {
    fixtures::HeadlessApp app;
    Scenes::RegisterAll({.Seed = 4});
    using Control = Scenes::HeadlessMatchOptions::Control;
    const runtime::Json report = runtime::Json::parse(Scenes::RunHeadlessMatch({.Seed = 4, .Drive = Control::Back, .Seconds = 2}));
    ASSERT_EQ(report["fighters"].size(), 2u);
    for (const runtime::Json& f : report["fighters"]) {
        EXPECT_EQ(f["failed"], false) << f["name"];
        if (f["name"] == "Red") {
            EXPECT_LT(f["advance"].get<float>(), -0.5f) << "the left fighter holds back";
        }
    }
}

}  // namespace
