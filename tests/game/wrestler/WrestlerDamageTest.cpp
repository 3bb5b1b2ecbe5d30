/*
 * Checks how a collision becomes pain, lost health, sound and a blood splash. Most tests hand a
 * made-up collision straight to OnCollision and compare the results with worked numbers; the last
 * lets the physics engine produce the contacts. Pain is speed × 0.01 × the hit part's sensitivity,
 * at most 1. Health lost grows with the square of the speed and depends on what struck. Pain then
 * fades with game time and tints the part's meshes on the way.
 */
#include "FighterKit.h"
#include "game/frame/Clock.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wrestler_tests;
using runtime::Color;
using runtime::physics::Collision;
using runtime::render::MeshRenderer;

namespace {

// `hit` may change the striker before it returns the collision. `volume` is compared only when a
// sound was played, so silent cases leave it at 0.
struct HitCase {
    const char* name;
    std::function<Collision(Ring&)> hit;  // a collision on the right fighter's "Chest"
    float health;
    float pain;
    std::vector<std::string> sounds;
    float volume = 0;
};

// Every part of the bundled wrestler has sensitivity 1; the multiplier is 0.1.
const HitCase HitCases[] = {
    {"own part hurts without damage", [](Ring& r) { return Contact(20, r.Right.Part("Hand_L")); }, 100, 0.2f, {}},
    {"opponent part of sensitivity 1 deals nothing", [](Ring& r) { return Contact(20, r.Left.Part("Hand_L")); }, 100, 0.2f, {}},
    {"striker of sensitivity 0.2 deals 0.8",
     [](Ring& r) {
         // An opponent's blow is scaled by 1 − the striker's sensitivity: 20² × 0.1 × 0.8 = 32. At
         // sensitivity 1 nothing is left, as in the case above.
         r.Left.Part("Hand_L").DamageSensitivity = 0.2f;
         return Contact(20, r.Left.Part("Hand_L"));
     },
     100 - 32, 0.2f, {}},
    {"beaten opponent deals nothing",
     [](Ring& r) {
         // Sensitivity 0 would give the full 20² × 0.1 = 40, so only the striker's zero health can
         // explain a loss of nothing.
         r.Left.Part("Hand_L").DamageSensitivity = 0;
         r.Left.Health->SetHealth(0);
         return Contact(20, r.Left.Part("Hand_L"));
     },
     100, 0.2f, {}},
    {"fast striker punches",
     [](Ring& r) {
         auto& hand = r.Left.Part("Hand_L");
         hand.DamageSensitivity = 0.2f;
         // The punch is judged by the hand's own velocity, the damage by the collision's speed:
         // 10² × 0.1 × 0.8 = 8.
         hand.Body->SetVelocity({0, 130, 0});  // blow 130 × 0.5 / 0.2 = 325
         return Contact(10, hand);
     },
     100 - 8, 0.1f, {"Punch"}, 325 * 0.002f},
    {"striker just too slow to punch",
     [](Ring& r) {
         auto& hand = r.Left.Part("Hand_L");
         hand.DamageSensitivity = 0.2f;
         // Damage stays at 8, as in the case above; only the sound is missing, so the punch limit
         // lies between 275 and 325.
         hand.Body->SetVelocity({0, 110, 0});  // blow 275
         return Contact(10, hand);
     },
     100 - 8, 0.1f, {}},
    {"floor knocks at a quarter", [](Ring& r) { return Contact(20, *r.Floor); }, 100 - 10, 0.2f, {"GenericHit"}, 2},
    {"floor at exactly 5 is silent", [](Ring& r) { return Contact(5, *r.Floor); }, 100 - 0.625f, 0.05f, {}},
    {"floor just above 5 sounds", [](Ring& r) { return Contact(5.001f, *r.Floor); }, 100 - 0.625f, 0.05f,
     {"GenericHit"}, 0.5001f},
};

TEST(WrestlerDamage, CollisionTakesPainHealthAndSound) {
    for (const HitCase& c : HitCases) {
        SCOPED_TRACE(c.name);
        // A new ring for every case, because cases alter the striker and each expected health
        // counts down from 100.
        Ring ring;
        BodyPart& chest = ring.Right.Part("Chest");
        ring.Right.Damage->OnCollision(c.hit(ring), &chest);
        EXPECT_NEAR(ring.Right.Health->Health(), c.health, 1e-3f);
        EXPECT_NEAR(chest.Pain, c.pain, 1e-5f);
        std::vector<std::string> played;
        for (const Sound& s : ring.Sounds) played.push_back(s.Name);
        EXPECT_EQ(played, c.sounds);
        if (ring.Sounds.empty()) continue;
        EXPECT_NEAR(ring.Sounds[0].Volume, c.volume, 1e-4f);
        // Pitch varies from sound to sound, so only its range can be checked.
        EXPECT_GE(ring.Sounds[0].Pitch, 0.9f);
        EXPECT_LE(ring.Sounds[0].Pitch, 1.0f);
        // Only a punch draws blood; a knock on the floor makes a sound but no splash.
        EXPECT_EQ(ring.Splashes.size(), c.sounds[0] == "Punch" ? 1u : 0u);
    }
}

TEST(WrestlerDamage, PainIsClampedAndScaledByTheHitPart) {
    Ring ring;
    BodyPart& head = ring.Right.Part("Head");
    head.DamageSensitivity = 2;
    // The first hit gives 30 × 0.01 × 2 = 0.6. The second would make 1.2 and stops at 1, while
    // health is not capped in that way: each hit costs 45, leaving 10.
    ring.Right.Damage->OnCollision(Contact(30, *ring.Floor), &head);
    EXPECT_FLOAT_EQ(head.Pain, 0.6f);
    ring.Right.Damage->OnCollision(Contact(30, *ring.Floor), &head);
    EXPECT_FLOAT_EQ(head.Pain, 1);
    EXPECT_NEAR(ring.Right.Health->Health(), 100 - 2 * 0.25f * 900 * 2 * 0.1f, 1e-3f);
}

TEST(WrestlerDamage, HealthBelowZeroFailsAndEndsAtExactlyZero) {
    Ring ring;
    ring.Right.Health->SetHealth(1);
    ring.Right.HealthAnnounced.clear();
    // The hit costs 10, so health goes from 1 to −9. That first announcement sets off the fall,
    // and the knock has already sounded by then.
    ring.Right.Damage->OnCollision(Contact(20, *ring.Floor), &ring.Right.Part("Hips"));
    EXPECT_TRUE(ring.Right.Locomotion->Failed);
    EXPECT_EQ(ring.Right.Locomotion->Cause, Assets::Scripts::FallCause::Health);
    EXPECT_EQ(ring.Right.Health->Health(), 0);
    EXPECT_EQ(ring.Right.HealthAnnounced, (std::vector<float>{-9, 0, 0})) << "the fall writes 0, then the damage";
    EXPECT_EQ(ring.Events, (std::vector<std::string>{"sound GenericHit", "fell Right"}));

    // At exactly 0 the fighter feels nothing more.
    ring.Right.HealthAnnounced.clear();
    BodyPart& chest = ring.Right.Part("Chest");
    ring.Right.Damage->OnCollision(Contact(20, *ring.Floor), &chest);
    ring.Right.Damage->OnCollision(Contact(20, ring.Left.Part("Hand_R")), &chest);
    EXPECT_EQ(chest.Pain, 0);
    EXPECT_TRUE(ring.Right.HealthAnnounced.empty());
}

TEST(WrestlerDamage, AnyFallZeroesHealth) {
    Ring ring;
    ring.Left.Locomotion->Fail(Assets::Scripts::FallCause::Boundary);  // a ring-out, say, with health left
    EXPECT_EQ(ring.Left.Health->Health(), 0);
    EXPECT_EQ(ring.Left.HealthAnnounced, (std::vector<float>{0}));
}

// Pain tints the chest's own meshes (on its object and on a plain child), not the head's.
class PainTint : public ::testing::Test {
protected:
    // Not started yet, because the renderers and their tints must be in place when OnStart takes
    // note of the starting colours.
    Ring ring{false};
    BodyPart& chest = ring.Right.Part("Chest");
    MeshRenderer& body = chest.GetObject().AddComponent<MeshRenderer>();
    MeshRenderer& badge =
        runtime::Object::Create("Badge", &chest.GetTransform()).AddComponent<MeshRenderer>();
    MeshRenderer& head = ring.Right.Part("Head").GetObject().AddComponent<MeshRenderer>();

    PainTint() {
        body.Tint = {0.2f, 0.4f, 0.6f, 1};
        badge.Tint = {1, 1, 1, 0.5f};
        head.Tint = {0, 0, 1, 1};
        ring.Right.Damage->OnStart();
    }
    // The time scale is global, so a test that slowed or froze it must not leave it that way.
    ~PainTint() override { runtime::Time::SetTimeScale(1); }
    // One frame of `realSeconds`, then the clock's per-frame event.
    void Frame(float realSeconds) {
        ring.App.Frames(1, realSeconds);
        // The fade hangs on this event, which is raised after the frame so that it sees the
        // frame's elapsed time.
        Ragdolls::Engine::Clock::OnUpdate.Raise();
    }
};

void ExpectColor(const Color& actual, const Color& expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(PainTint, FadesWithGameTimeFromRedToTheStartingColour) {
    // Pain starts at 50 × 0.01 = 0.5 and loses 1 per second of game time. The tint moves from the
    // starting colour towards opaque red by the pain: at 0.4, red is 0.2 + 0.8 × 0.4 = 0.52 and
    // green 0.4 × 0.6 = 0.24.
    ring.Right.Damage->OnCollision(Contact(50, *ring.Floor), &chest);
    EXPECT_FLOAT_EQ(chest.Pain, 0.5f);
    runtime::Time::SetTimeScale(0.5f);
    Frame(0.2f);  // 0.1 s of game time
    EXPECT_NEAR(chest.Pain, 0.4f, 1e-5f);
    ExpectColor(body.Tint, {0.2f + 0.8f * 0.4f, 0.4f * 0.6f, 0.6f * 0.6f, 1});
    ExpectColor(badge.Tint, {1, 0.6f, 0.6f, 0.5f + 0.5f * 0.4f});
    ExpectColor(head.Tint, {0, 0, 1, 1});

    runtime::Time::SetTimeScale(0);
    Frame(0.2f);
    EXPECT_NEAR(chest.Pain, 0.4f, 1e-5f) << "frozen while game time stands still";

    runtime::Time::SetTimeScale(1);
    Frame(0.3f);
    ExpectColor(body.Tint, {0.2f + 0.8f * 0.1f, 0.4f * 0.9f, 0.6f * 0.9f, 1});
    // Only 0.1 of pain is left and 0.3 s pass, so this overshoots; the colours must still land
    // exactly on the starting ones.
    Frame(0.3f);
    EXPECT_LE(chest.Pain, 0);
    ExpectColor(body.Tint, {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(badge.Tint, {1, 1, 1, 0.5f});
}

TEST_F(PainTint, ClearPainRestoresEveryPartAtOnce) {
    // 150 × 0.01 = 1.5 is cut to 1, so 0.1 s later the pain is 0.9 and the chest almost fully red.
    ring.Right.Damage->OnCollision(Contact(150, *ring.Floor), &chest);
    BodyPart& hips = ring.Right.Part("Hips");
    ring.Right.Damage->OnCollision(Contact(30, *ring.Floor), &hips);
    Frame(0.1f);
    ExpectColor(body.Tint, {0.2f + 0.8f * 0.9f, 0.4f * 0.1f, 0.6f * 0.1f, 1});
    // No frame runs between this call and the checks, so the colours have to be restored by the
    // call itself.
    ring.Right.Damage->ClearPain();
    EXPECT_EQ(chest.Pain, 0);
    EXPECT_EQ(hips.Pain, 0);
    ExpectColor(body.Tint, {0.2f, 0.4f, 0.6f, 1});
    ExpectColor(badge.Tint, {1, 1, 1, 0.5f});
}

}  // namespace

namespace {

TEST(WrestlerDamage, StrikerWithoutAnOwnerIsAnAuthoringError) {
    Ring ring;
    BodyPart& hand = ring.Left.Part("Hand_L");
    // Without an owner the handler cannot tell an opponent's part from the fighter's own, and it
    // throws instead of choosing one.
    hand.Owner = nullptr;
    EXPECT_THROW(ring.Right.Damage->OnCollision(Contact(20, hand), &ring.Right.Part("Chest")), std::logic_error);
}

}  // namespace

namespace {

// The engine's own contacts reach the handler: a fighter thrown down onto the floor.
TEST(WrestlerDamage, ThrownOntoTheFloorHurts) {
    Ring ring;
    // All parts get the same velocity, so the body drops as one. At 8 m/s, 0.3 s is enough for 2.4
    // m, well over the 1 m from hips to floor.
    for (const auto& part : ring.Right.Parts()) part->Body->SetVelocity({0, -8, 0});
    for (int i = 0; i < 30; ++i) Ragdolls::Engine::Clock::SimulatePhysics(0.01f);
    float pain = 0;
    for (const auto& part : ring.Right.Parts()) pain = std::max(pain, part->Pain);
    // Simulated contacts give no exact figures, so wide bounds are used: at sensitivity 1, pain
    // above 0.03 means a hit faster than 3 m/s.
    EXPECT_GT(pain, 0.03f);
    EXPECT_LT(ring.Right.Health->Health(), 99.0f);
    EXPECT_GT(ring.Right.Health->Health(), 50.0f);
    EXPECT_FALSE(ring.Sounds.empty());
    // Parts of the same body may also knock together on landing, but those contacts are silent and
    // only the floor is heard.
    for (const Sound& s : ring.Sounds) EXPECT_EQ(s.Name, "GenericHit");
    EXPECT_EQ(ring.Left.Health->Health(), 100) << "the other fighter stood still";
}

}  // namespace
