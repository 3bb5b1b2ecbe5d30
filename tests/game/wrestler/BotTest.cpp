/*
 * Tests the bot's decisions one at a time by placing a chest and a hand at chosen offsets from the
 * opponent's chest, asking for one update and reading the fighter's walk direction and attack
 * state. Frames run only where a hold, a rest or a removal needs time to happen. Bot::Enabled is a
 * static switch that has to be set before a bot is added, so both the helper and the tests write
 * it themselves.
 */
#include "FighterKit.h"
#include "game/frame/Clock.h"
#include "game/match/GameUI.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/BotSetup.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

using namespace wrestler_tests;
using Assets::Scripts::Bot;
using runtime::Vector3;
using runtime::input::KeyCode;

namespace {

// Positions on coarse binary fractions survive the body's round trip through its centre of mass
// exactly, so the distance rules can be tested at their very boundaries.
void Place(runtime::physics::RigidBody& body, Vector3 metres) {
    body.SetPosition(metres);
    // The assertion returns from this function only, so a test goes on after a failed placement,
    // with the failure recorded. It needs a void function, which is why the BotRing constructor
    // calls this helper instead of asserting itself.
    ASSERT_EQ(body.Position(), metres) << "placement must be exact";
}

// The right fighter is the bot's. The left one's chest body is moved onto x = 0, a little above
// where it was built, so the hand's height in its frame stays close to the world offset.
struct BotRing {
    Ring ring;
    // The comma expression turns the switch on before the bot is added, as an earlier test may
    // have left it off. The ring has to be declared above, since the bot is built from it.
    Bot& bot = (Bot::Enabled = true, ring.AddBot(ring.Right, ring.Left));
    // 1.375 is 1 + 3/8, which a float holds exactly.
    const Vector3 opponentChest{0, 1.375f, 0};

    BotRing() { Place(*ring.Left.Part("Chest").Body, opponentChest); }
    void PlaceOwnChest(Vector3 offset) { Place(*ring.Right.Part("Chest").Body, opponentChest + offset); }
    void PlaceHand(Vector3 offset) { Place(*ring.Right.Part("Hand_L").Body, opponentChest + offset); }
    bool Attacking() const { return ring.Right.Locomotion->Attacking(); }
};

// BotRing is kept apart from the gtest base so that a test can also build several of them itself.
class BotFixture : public ::testing::Test, public BotRing {};

struct WalkCase {
    Vector3 ownChestFromOpponent;
    int direction;
};

TEST_F(BotFixture, WalksTowardTheOpponentUntilTheChestsAreOneApart) {
    // For this fighter, on the right and facing left, -1 walks toward smaller x and 1 toward
    // larger x. At an offset of exactly 1 the result is therefore already a step away from the
    // opponent.
    const WalkCase cases[] = {
        {{3, 0, 0}, -1},  // opponent at the smaller x
        {{-3, 0, 0}, 1},
        {{1, 0, 0}, 1},   // exactly 1 apart: back off
        {{0.5f, 0, 0}, 1},
        {{0, 2, 0}, 1},   // same x, far apart
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset x " << c.ownChestFromOpponent.x << " y " << c.ownChestFromOpponent.y);
        // Cleared so that a direction left over from the case before cannot pass for this one's
        // answer.
        ring.Right.Locomotion->SetWalkDirection(0);
        PlaceOwnChest(c.ownChestFromOpponent);
        PlaceHand({10, 0, 0});  // out of reach
        bot.OnUpdate();
        EXPECT_EQ(ring.Right.Locomotion->WalkDirection(), c.direction);
    }
}

struct ReachCase {
    const char* name;
    Vector3 handFromChest;
    float attackTimer;
    bool attacks;
};

TEST(Bot, AttacksByTheHandsReach) {
    // Reach is measured in x and y alone: (0, 3, 20) counts as 3 and attacks, although the hand is
    // over 20 away in space. The limit of 4 is inclusive, and at mid range the time already spent
    // attacking decides as well.
    const ReachCase cases[] = {
        {"exactly 4", {4, 0, 0}, 0, true},
        {"just beyond 4", {4.0001f, 0, 0}, 0, false},
        {"far along z does not count", {0, 3, 20}, 0, true},
        {"mid range, fresh attack", {-1, 0, 0}, 0, true},
        {"mid range, attack held long", {-1, 0, 0}, 0.6f, false},
        {"close and low", {0.25f, 0, 0}, 0, true},
        {"close and high", {0, 0.3f, 0}, 0, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new ring for each case, because a started burst would keep the bot from attacking in
        // the next one.
        BotRing fresh;
        fresh.PlaceHand(c.handFromChest);
        fresh.ring.Right.Locomotion->AttackTimer = c.attackTimer;
        fresh.bot.OnUpdate();
        EXPECT_EQ(fresh.Attacking(), c.attacks);
        // Starting a burst makes the bot unable to attack until its rest is over, so the two
        // states are opposite right after the decision.
        EXPECT_EQ(fresh.bot.AbleToAttack(), !c.attacks);
    }
}

TEST_F(BotFixture, ReleasesBetween035And04) {
    for (float d : {0.35f, 0.38f, 0.4f}) {
        SCOPED_TRACE(d);
        // Set by hand, so that the update has an attack to release. Both ends of the range, 0.35
        // and 0.4, belong to it.
        ring.Right.Locomotion->SetAttacking(true);
        PlaceHand({d, 0, 0});
        bot.OnUpdate();
        EXPECT_FALSE(Attacking());
        EXPECT_TRUE(bot.AbleToAttack()) << "no burst starts";
    }
}

struct BurstCase {
    Vector3 handFromChest;
    float held, rest;  // s of game time
};

// Frames of 10 ms; the hold and the rest are measured to within a frame.
TEST_F(BotFixture, BurstsHoldAndRestByDistance) {
    const BurstCase cases[] = {
        {{3, 0, 0}, 0.3f, 0.3f},
        {{1, 0, 0}, 0.1f, 0.1f},
        {{0, 0.3f, 0}, 0.2f, 0.2f},
        {{0.25f, 0, 0}, 0.1f, 0.01f},  // one frame
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "hand at " << c.handFromChest.x << ", " << c.handFromChest.y);
        PlaceHand(c.handFromChest);
        bot.OnUpdate();
        ASSERT_TRUE(Attacking());
        float held = 0, rest = 0;
        // The limit of 1 s keeps a burst that never ends from hanging the test; the comparison
        // below then fails instead.
        while (Attacking() && held < 1) {
            ring.App.Frames(1, 0.01f);
            held += 0.01f;
        }
        bot.OnUpdate();  // a decision during the rest starts nothing
        EXPECT_FALSE(Attacking());
        while (!bot.AbleToAttack() && rest < 1) {
            ring.App.Frames(1, 0.01f);
            rest += 0.01f;
        }
        // The margin is one and a half frames: a 0.3 s hold takes about 30 steps of 0.01 s and may
        // end a step early or late.
        EXPECT_NEAR(held, c.held, 0.015f);
        EXPECT_NEAR(rest, c.rest, 0.015f);
    }
}

TEST_F(BotFixture, AttacksOnlyWhileBothOrNeitherHaveHealth) {
    PlaceHand({3, 0, 0});
    ring.Left.Health->SetHealth(0);
    bot.OnUpdate();
    EXPECT_FALSE(Attacking());
    EXPECT_EQ(ring.Right.Locomotion->WalkDirection(), -1) << "it still walks";
    // With both at zero the fighters are equal again, and the same hand position that was refused
    // above now starts an attack.
    ring.Right.Health->SetHealth(0);
    bot.OnUpdate();
    EXPECT_TRUE(Attacking());
}

TEST_F(BotFixture, TakesTheKeysAwayAndRunsOnTheClock) {
    EXPECT_EQ(ring.Right.Locomotion->AttackKey, KeyCode::None);
    EXPECT_EQ(ring.Right.Locomotion->WalkForward, KeyCode::None);
    EXPECT_EQ(ring.Right.Locomotion->WalkBack, KeyCode::None);
    PlaceHand({10, 0, 0});
    // Raised through the clock instead of calling the bot, which shows that it has subscribed. The
    // chests are where they were built, with the bot's fighter on the right, so it walks by -1.
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    EXPECT_EQ(ring.Right.Locomotion->WalkDirection(), -1);
}

TEST(Bot, RemovesItselfWhenNoSinglePlayerMatchWasChosen) {
    // A plain Ring, since BotRing would turn the switch on.
    Ring ring;
    // A real key, so that a bot which took the keys before leaving would be noticed.
    ring.Right.Locomotion->AttackKey = KeyCode::Space;
    Bot::Enabled = false;
    ring.AddBot(ring.Right, ring.Left);
    // The bot is looked for only after a frame has run, which gives its removal time to happen.
    ring.App.Frames(1);
    EXPECT_TRUE(runtime::Object::FindObjectsOfType<Bot>().empty());
    EXPECT_EQ(ring.Right.Locomotion->AttackKey, KeyCode::Space);
    Ragdolls::Engine::Clock::OnUpdate.Raise();
    EXPECT_EQ(ring.Right.Locomotion->WalkDirection(), 0) << "nothing drives the fighter";
}

TEST(BotSetup, ButtonsChooseTheMode) {
    fixtures::HeadlessApp app;
    auto& setup = runtime::Object::Create("Modes").AddComponent<Assets::Scripts::BotSetup>();
    Assets::Scripts::GameUI::MultiPlayerGame = true;
    setup.OnSinglePlayer();
    EXPECT_TRUE(Bot::Enabled);
    EXPECT_FALSE(Assets::Scripts::GameUI::MultiPlayerGame);
    // Set again, so that the second button has something to clear too.
    Assets::Scripts::GameUI::MultiPlayerGame = true;
    setup.OnTwoPlayer();
    EXPECT_FALSE(Bot::Enabled);
    EXPECT_FALSE(Assets::Scripts::GameUI::MultiPlayerGame);
}

}  // namespace
