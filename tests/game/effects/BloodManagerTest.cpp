/*
 * Checks the two kinds of blood: short splashes, whose drop count follows the damage, and a flow
 * that hangs on a stump and weakens over game time. The manager makes both from inactive
 * templates, and copies keep the template's name, which is how the helpers find them. Templates
 * have to be assigned before OnAwake runs. An ended splash leaves its copy inactive for the next
 * one, so the tests tell active, inactive and destroyed systems apart. The event and the settings
 * are static and are put back after each test.
 */
#include "fixtures/HeadlessApp.h"
#include "game/effects/BloodManager.h"
#include "game/effects/SelfCollision.h"
#include "game/ragdoll/BodyPart.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <vector>

using Assets::Scripts::BloodManager;
using Assets::Scripts::SettingsManager;
using Ragdolls::Engine::Physics::BodyPart;
using runtime::Object;
using runtime::particles::ParticleSystem;

namespace {

// The zero rate keeps a copy from emitting on its own, so the drops counted in a splash are those
// the manager asked for. With a lifetime of 0.5 s they are gone well within 100 frames.
ParticleSystem& Template(const char* name, bool looping) {
    Object& o = Object::Create(name);
    o.SetActive(false);  // a template never runs itself
    runtime::particles::ParticleSystemSettings s;
    s.Looping = looping;
    s.Emission.RateOverTime = 0;
    s.StartLifetime = 0.5f;
    return o.AddComponent<ParticleSystem>(s);
}

class Blood : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    BloodManager& manager = Object::Create("Blood").AddComponent<BloodManager>();
    std::vector<float> splashes;
    runtime::EventHandle listener =
        BloodManager::OnBloodOneShot.Add([this](float m, runtime::Vector3, runtime::Vector3) { splashes.push_back(m); });

    Blood() {
        manager.Blood = &Template("StumpFlow", true);
        manager.BloodOneShot = &Template("Splash", false);
        manager.OnAwake();
        SettingsManager::Current.BloodAmount = 1;
    }
    ~Blood() override {
        BloodManager::OnBloodOneShot.Remove(listener);
        SettingsManager::Current = {};
    }
    // Inactive systems are left out of this search, so neither the template nor an ended copy
    // waiting for reuse adds to the sum.
    int Living(const char* name) {
        int n = 0;
        for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>())
            if (p->GetObject().Name() == name) n += p->ParticleCount();
        return n;
    }
    // Destruction is not immediate, so a copy already marked for it counts as gone. An inactive
    // copy is not found either: false means that no splash is running, not that no copy is left.
    bool CopyExists(const char* name) {
        for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>())
            if (p->GetObject().Name() == name && !p->GetObject().IsDestroying()) return true;
        return false;
    }
};

TEST_F(Blood, SplashCountIsCutTowardZeroAndEverySplashIsAnnounced) {
    // One drop stands for 10000 of damage at a blood amount of 1: 25000 gives 2.5, cut to 2, and
    // 5000 gives 0.5, cut to 0. The event carries the uncut damage in both cases.
    BloodManager::StartBloodOneShot(25000, {0, 1, 0}, {0, 1, 0});  // 2.5 drops
    EXPECT_EQ(Living("Splash"), 2);
    BloodManager::StartBloodOneShot(5000, {0, 1, 0}, {1, 0, 0});   // 0.5 drops: nothing to show
    EXPECT_EQ(splashes, (std::vector<float>{25000, 5000}));
    // Gives the removal of the empty splash a frame to take effect before the copies are counted.
    app.Frames(1);
    int copies = 0;
    for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>()) copies += p->GetObject().Name() == "Splash";
    EXPECT_EQ(copies, 1) << "the empty splash removed its copy at once";
    app.Frames(100);  // drops live 0.5 s
    EXPECT_FALSE(CopyExists("Splash"));
}

TEST_F(Blood, ASplashAfterAnEndedOneReusesItsCopyAsIfNew) {
    runtime::Object& templateObject = manager.BloodOneShot->GetObject();
    auto& selfCollision = templateObject.AddComponent<SelfCollision>();
    // Added to the template while disabled, so the first copy is made with self-collision off.
    selfCollision.SetEnabled(false);
    // Returns a copy of the positions, because a reused system overwrites its own data. Only the
    // first Count entries are living drops; the arrays may be longer.
    const auto drops = [](ParticleSystem& splash) {
        const auto& data = splash.Particles();
        return std::vector<runtime::Vector3>(data.Positions.begin(), data.Positions.begin() + data.Count);
    };
    // Passing true includes inactive systems, so that a copy waiting for reuse is seen. The
    // template then turns up as well and has to be left out by its address.
    const auto splashCopies = [] {
        std::vector<ParticleSystem*> copies;
        for (ParticleSystem* p : Object::FindObjectsOfType<ParticleSystem>(true))
            if (p->GetObject().Name() == "Splash" && p != BloodManager::Instance->BloodOneShot.Get()) copies.push_back(p);
        return copies;
    };

    BloodManager::StartBloodOneShot(60000, {0, 1, 0}, {0, 1, 0});
    ASSERT_EQ(splashCopies().size(), 1u);
    ParticleSystem& first = *splashCopies().front();
    const std::vector<runtime::Vector3> firstDrops = drops(first);
    ASSERT_EQ(firstDrops.size(), 6u);
    app.Frames(100);  // every drop has died
    EXPECT_FALSE(CopyExists("Splash"));

    selfCollision.SetEnabled(true);  // the settings switched it on meanwhile
    // The arguments are the same as before, so equal positions show that reuse also restarts the
    // random sequence. The copy must take over the template's enabled state again too, since that
    // changed after it was made.
    BloodManager::StartBloodOneShot(60000, {0, 1, 0}, {0, 1, 0});
    ASSERT_EQ(splashCopies().size(), 1u) << "the ended splash's copy serves the new one";
    EXPECT_EQ(splashCopies().front(), &first);
    EXPECT_TRUE(first.GetObject().ActiveInHierarchy());
    EXPECT_EQ(drops(first), firstDrops) << "the same drops as a fresh copy would throw";
    EXPECT_TRUE(first.GetObject().GetComponent<SelfCollision>()->IsActiveAndEnabled());
    EXPECT_EQ(splashes.size(), 2u);
}

TEST_F(Blood, StumpFlowWeakensOnGameTimeAndFollowsTheParentsSensitivity) {
    Object& upper = Object::Create("UpperArm_L");
    auto& parent = upper.AddComponent<BodyPart>();
    parent.DamageSensitivity = 0.5f;
    Object& lower = Object::Create("LowerArm_L", &upper.GetTransform());
    auto& cut = lower.AddComponent<BodyPart>();
    cut.Parent = &parent;
    // The origin belongs to the upper arm, so the flow stays with the stump and not with the part
    // that was cut off.
    cut.Origin = &Object::Create("Origin", &upper.GetTransform());
    BloodManager::StartBlood(&cut);
    // Held as a Ref because the system destroys itself once dry; the last check can then test it
    // for null where a plain pointer would dangle.
    runtime::Ref<ParticleSystem> flow = cut.Origin->GetComponentInChildren<ParticleSystem>();
    ASSERT_NE(flow, nullptr) << "the flow hangs on the stump's origin";
    EXPECT_FLOAT_EQ(flow->Settings().StartSpeed.Max, 5) << "strength starts at 10 × the parent's sensitivity";
    // Strength 5 × blood amount 1 × 0.1 gives 0.5 drops per second.
    EXPECT_FLOAT_EQ(flow->Settings().Emission.RateOverTime, 5 * 1 * 0.1f);

    runtime::Time::SetTimeScale(0);
    app.Frames(50);
    EXPECT_FLOAT_EQ(flow->Settings().StartSpeed.Max, 5) << "no weakening while game time stands still";
    runtime::Time::SetTimeScale(1);
    app.Frames(500);  // 5 s: strength 5 - 2.5
    // The strength falls by 0.5 per second, so 5 s take it from 5 to 2.5 and it reaches zero at 10
    // s. The 600 frames below bring the total to 11 s.
    EXPECT_NEAR(flow->Settings().StartSpeed.Max, 2.5f, 0.1f);
    app.Frames(600);  // past 10 s: the flow has dried up, and goes once its last drop dies
    EXPECT_TRUE(!flow || flow->Settings().StartSpeed.Max < 0.1f);
}

}  // namespace
