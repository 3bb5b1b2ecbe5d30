// The client's side of a network match: a real "Game" instance that joined a scripted host.
#include "NetKit.h"
#include "fixtures/LogCapture.h"
#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/match/GameUI.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/core/Time.h"
#include "runtime/core/Transform.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <limits>

using namespace net_tests;
using namespace Assets::Scripts;
using runtime::net::MessageKind;
using runtime::net::PayloadWriter;

namespace {

// Plays the host for a real joined game: a test sends states and calls from the scripted peer,
// steps the match, and checks what the client's fighters, effects and screens made of them, or
// which commands came back to the peer. The client sees the ring mirrored, with its own fighter on
// the left and the host's on the right. Sending changes nothing by itself, so each check follows
// some steps. Several tests listen to the game's events with lambdas that refer to local
// variables, and these must be removed before the locals go.
class ClientSide : public ::testing::Test {
protected:
    void SendRpc(runtime::net::NetId object, const char* call, const std::function<void(PayloadWriter&)>& write = {}) {
        match.Peer->SendCall(MessageKind::Rpc, object, call, write);
    }
    Wrestler& Own() { return match.Fighter(JoinedMatch::ClientObject); }
    Wrestler& Other() { return match.Fighter(JoinedMatch::HostObject); }
    JoinedMatch match;
};

TEST_F(ClientSide, OwnPlayerBindsLeftAndEveryBodyIsKinematic) {
    EXPECT_EQ(&Own(), match.Game().LeftWrestler.Get());
    EXPECT_EQ(&Other(), match.Game().RightWrestler.Get());
    // Kinematic bodies are not moved by forces or gravity, so the local simulation does not pull
    // the fighters away from the poses the host sends.
    for (Wrestler* fighter : {&Own(), &Other()})
        for (const auto& part : fighter->BodyParts->BodyParts) EXPECT_TRUE(part->Body->IsKinematic()) << part->Name;
}

TEST_F(ClientSide, FightersFollowTheHostsState) {
    const runtime::Vector3 offset{0.3f, 0, 0};
    std::vector<runtime::Vector3> targets;
    // Targets are local positions in the order of the BodyParts list, which is also the order in
    // which they are compared below.
    for (const auto& part : Own().BodyParts->BodyParts) targets.push_back(part->GetTransform().LocalPosition() + offset);
    // The state is sent again every frame, which gives the parts time to close the gap of 0.3 to
    // less than 0.02.
    for (int i = 0; i < 30; ++i) {
        match.SendState(JoinedMatch::ClientObject, 55, targets);
        match.Step();
    }
    EXPECT_FLOAT_EQ(Own().Health->Health(), 55);
    const auto& parts = Own().BodyParts->BodyParts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_LT(glm::distance(parts[i]->GetTransform().LocalPosition(), targets[i]), 0.02f) << parts[i]->Name;
        EXPECT_NEAR(parts[i]->Pain, 0.5f, 0.05f) << "as sent, less a frame's fading";
    }
    EXPECT_FALSE(Own().Locomotion->Failed) << "a positive health keeps it standing";
}

TEST_F(ClientSide, OwnInputChangesGoToTheHostAsCommandsAndOnlyForTheOwnedPlayer) {
    Own().Locomotion->SetWalkDirection(-1);
    Own().Locomotion->SetAttacking(true);
    // A change on the fighter this client does not own; it must produce no command.
    Other().Locomotion->SetWalkDirection(1);
    ASSERT_TRUE(match.StepUntil([&] { return !match.Peer->Calls("CmdUpdateAttacking").empty(); }, 50));
    // Ten more frames, so that a repeated command or one for the other fighter would have arrived
    // before the count.
    match.StepUntil([] { return false; }, 10);
    const auto directions = match.Peer->Calls("CmdUpdateDirection");
    // Exactly one: a direction is sent when it changes, not every frame, and the other fighter's
    // change is not sent at all.
    ASSERT_EQ(directions.size(), 1u);
    EXPECT_EQ(directions[0]->Header.Object, JoinedMatch::ClientObject);
    EXPECT_EQ(directions[0]->Reader().ReadPackedInt(), -1);
    EXPECT_TRUE(match.Peer->Calls("CmdUpdateAttacking")[0]->Reader().ReadBool());
    EXPECT_FALSE(match.Peer->Calls("CmdUpdate", JoinedMatch::ClientObject).empty()) << "its own state requests";
    EXPECT_TRUE(match.Peer->Calls("CmdUpdate", JoinedMatch::HostObject).empty());
}

TEST_F(ClientSide, HostsSplashPlaysMirroredInXAndItsSoundPlays) {
    std::vector<std::pair<runtime::Vector3, runtime::Vector3>> splashes;
    // The handler writes to a local through a reference, so it must not stay subscribed after the
    // test returns.
    const auto onSplash = BloodManager::OnBloodOneShot.Add(
        [&](float, runtime::Vector3 point, runtime::Vector3 normal) { splashes.emplace_back(point, normal); });
    std::vector<std::string> sounds;
    const auto onSound = AudioManager::OnPlaySound.Add(
        [&](const std::string& name, bool, bool, float, float) { sounds.push_back(name); });
    // The write order is the format: magnitude, point, normal.
    SendRpc(JoinedMatch::HostObject, "RpcBloodOneShot", [](PayloadWriter& w) {
        w.WriteFloat(3);
        w.WriteVector3({1, 2, 3});
        w.WriteVector3({0.5f, 0, 1});
    });
    SendRpc(JoinedMatch::HostObject, "RpcPlaySound", [](PayloadWriter& w) {
        w.WriteString("Punch");
        w.WriteBool(false);
        w.WriteBool(true);
        w.WriteFloat(1);
        w.WriteFloat(1);
    });
    // The result is not checked here, since the handlers have to be removed first; the size checks
    // below report a timeout.
    match.StepUntil([&] { return !splashes.empty() && !sounds.empty(); }, 50);
    // Removal comes before the first ASSERT, because a failed ASSERT returns from the test at once
    // and would leave handlers pointing at dead locals.
    BloodManager::OnBloodOneShot.Remove(onSplash);
    AudioManager::OnPlaySound.Remove(onSound);
    ASSERT_EQ(splashes.size(), 1u);
    // Only x changes sign: the point (1, 2, 3) becomes (-1, 2, 3) and the normal (0.5, 0, 1)
    // becomes (-0.5, 0, 1).
    EXPECT_EQ(splashes[0].first, runtime::Vector3(-1, 2, 3));
    EXPECT_EQ(splashes[0].second, runtime::Vector3(-0.5f, 0, 1));
    EXPECT_EQ(sounds, std::vector<std::string>{"Punch"});
}

TEST_F(ClientSide, HostsResultReplayAndNewRoundRunTheClientsMatch) {
    GameUI& game = match.Game();
    // The result is named by role and not by side, so it means the same fighter in both mirrored
    // views.
    SendRpc(JoinedMatch::HostObject, "RpcOnWinner", [](PayloadWriter& w) { w.Write(WinState::HostWon); });
    ASSERT_TRUE(match.StepUntil([] { return GameUI::WinnerDetermined; }, 50));
    EXPECT_EQ(game.Winner(), &Other()) << "the host's fighter is on the client's right";
    EXPECT_EQ(GameUI::Wins[Other().Name], 1);
    EXPECT_EQ(game.BigText->GetText(), Other().Name + " wins!");
    EXPECT_FALSE(game.EndMenu->ActiveSelf()) << "the host drives the next step";

    SendRpc(JoinedMatch::HostObject, "RpcReplay", [](PayloadWriter& w) { w.WriteBool(true); });
    ASSERT_TRUE(match.StepUntil([&] { return game.InReplay(); }, 50));

    // The new round brings a new GameUI, so the old one is kept for comparison and `game` must not
    // be used after the switch.
    const runtime::Ref<GameUI> old = &game;
    SendRpc(JoinedMatch::HostObject, "RpcNewRound");
    // The first half of the condition covers frames in which no instance is set.
    ASSERT_TRUE(match.StepUntil([&] { return GameUI::Instance && GameUI::Instance != old.Get(); }, 400));
    // The players outlast the round and have to be bound to its new fighters, which may come some
    // frames after the new GameUI.
    ASSERT_TRUE(match.StepUntil([&] { return match.Player(true)->Wrestler.Get() == match.Game().LeftWrestler.Get(); }, 50));
    EXPECT_EQ(match.Player(false)->Wrestler.Get(), match.Game().RightWrestler.Get());
    EXPECT_EQ(GameUI::Wins[Other().Name], 1) << "wins outlive the round";
}

TEST_F(ClientSide, HealthZeroFailsTheFighter) {
    // Half a point of health is still above zero, so this fighter must stay up. Its state goes
    // first, so it should have been applied by the time the other one falls.
    match.SendState(JoinedMatch::HostObject, 0.5f);
    match.SendState(JoinedMatch::ClientObject, 0);
    ASSERT_TRUE(match.StepUntil([&] { return Own().Locomotion->Failed; }, 50));
    // The cause marks a fall dictated by the host, as opposed to one the local game found itself.
    EXPECT_EQ(Own().Locomotion->Cause, Assets::Scripts::FallCause::Remote);
    EXPECT_FALSE(Other().Locomotion->Failed);
    EXPECT_FLOAT_EQ(Other().Health->Health(), 0.5f);
}

TEST_F(ClientSide, CutFlagStartsBloodOnceAndItsClearingRemovesTheStumpsParticles) {
    auto* hand = Own().BodyParts->GetBodyPart("Hand_L");
    std::vector<bool> cut(Own().BodyParts->BodyParts.size(), false);
    // A part's Id serves as its index in the flag array.
    cut[hand->Id] = true;
    int flows = 0;
    // The comparison adds 1 for this hand and 0 for another part.
    const auto onFlow = BloodManager::OnBloodStarted.Add([&](auto* part) { flows += part == hand; });
    // Three states carry the same flag, but only the change from whole to cut may start a flow.
    for (int i = 0; i < 3; ++i) {
        match.SendState(JoinedMatch::ClientObject, 90, {}, cut);
        match.Step();
    }
    match.StepUntil([] { return false; }, 5);
    BloodManager::OnBloodStarted.Remove(onFlow);
    EXPECT_EQ(flows, 1);
    EXPECT_TRUE(hand->IsCut);
    // The stump's particles hang under the parent part, not under the severed hand, so they are
    // counted from there, afresh on each call.
    const auto particlesBelowParent = [&] {
        return hand->Parent->GetObject().GetComponentsInChildren<runtime::particles::ParticleSystem>(true).size();
    };
    EXPECT_GT(particlesBelowParent(), 0u);

    // A state without cut flags makes the hand whole again.
    match.SendState(JoinedMatch::ClientObject, 90);
    match.StepUntil([&] { return !hand->IsCut; }, 50);
    match.Step();  // destruction is deferred to the end of the frame
    EXPECT_EQ(particlesBelowParent(), 0u);
}

TEST_F(ClientSide, StateForAnotherBodyPartCountIsRefusedAndARepeatingHostIsLeft) {
    const float before = Own().Health->Health();
    // Each message carries four empty arrays where one entry per body part is expected. One such
    // message would be merely refused; eight are enough to make the client leave.
    for (int i = 0; i < 8; ++i)
        SendRpc(JoinedMatch::ClientObject, "RpcUpdate", [](PayloadWriter& w) {
            w.WriteFloat(1);
            for (int a = 0; a < 4; ++a) w.WriteArray(std::vector<float>{});
        });
    ASSERT_TRUE(match.StepUntil([&] { return match.Peer->Disconnected; }, 300));
    // The health of 1 stands at the front of the payload, so an unchanged value shows that a
    // message is refused as a whole and not applied up to the bad field.
    EXPECT_FLOAT_EQ(Own().Health->Health(), before);
}

TEST_F(ClientSide, SilentHostShowsTheWarningWithoutTouchingTheClientsTimeScale) {
    const auto warning = [&] { return match.Game().ConnectionIssues->ActiveSelf(); };
    const float timeScale = runtime::Time::TimeScale();
    // States for the host's player alone are enough to keep the warning away.
    for (int i = 0; i < 10; ++i) {
        match.SendState(JoinedMatch::HostObject, 100);
        match.Step();
    }
    EXPECT_FALSE(warning());
    ASSERT_TRUE(match.StepUntil(warning, 20)) << "no update for 0.06 s";
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), timeScale) << "only the host freezes";
    // One state is enough to take the warning down.
    match.SendState(JoinedMatch::HostObject, 100);
    EXPECT_TRUE(match.StepUntil([&] { return !warning(); }, 20));
}

// Well-formed values no real host sends: the client holds each to what the game itself makes.
TEST_F(ClientSide, AHostileHostsValuesAreHeldToWhatTheGameMakes) {
    std::vector<float> splashes;
    const auto onSplash = BloodManager::OnBloodOneShot.Add(
        [&](float magnitude, runtime::Vector3 point, runtime::Vector3) {
            splashes.push_back(magnitude);
            // Checked inside the handler, so it covers every splash that gets through.
            EXPECT_LE(glm::length(point), 200.0f);
        });
    std::vector<std::pair<float, float>> sounds;  // volume, pitch multipliers
    const auto onSound = AudioManager::OnPlaySound.Add(
        [&](const std::string&, bool, bool, float volume, float pitch) { sounds.emplace_back(volume, pitch); });
    const auto splash = [&](float magnitude) {
        SendRpc(JoinedMatch::HostObject, "RpcBloodOneShot", [=](PayloadWriter& w) {
            w.WriteFloat(magnitude);
            // These values are finite, but their squares are not: 3e30 squared is 9e60, far above
            // the float limit of about 3.4e38. A plain length or normalisation in floats would
            // turn to infinity.
            w.WriteVector3({3e30f, -3e30f, 1});
            w.WriteVector3({1e30f, 1e30f, 1e30f});
        });
    };
    const auto sound = [&](const std::string& name, float volume, float pitch) {
        SendRpc(JoinedMatch::HostObject, "RpcPlaySound", [=](PayloadWriter& w) {
            w.WriteString(name);
            w.WriteBool(false);
            w.WriteBool(true);
            w.WriteFloat(volume);
            w.WriteFloat(pitch);
        });
    };
    fixtures::LogCapture log;
    splash(std::numeric_limits<float>::max());
    splash(-5e6f);
    // Fifty calls with an unknown name must yield one log line and no sound event.
    for (int i = 0; i < 50; ++i) sound("no-such-sound", 1, 1);
    sound("Punch", 1e30f, 1e30f);
    // Both factors below their range, to match the call above that exceeds it.
    sound("Punch", -1, -1);
    std::vector<runtime::Vector3> far(Own().BodyParts->BodyParts.size(), runtime::Vector3(1e30f, -1e30f, 0));
    match.SendState(JoinedMatch::ClientObject, 1e30f, far);
    // Two sounds are awaited out of 52 calls, as the unknown names raise no event.
    match.StepUntil([&] { return sounds.size() == 2 && splashes.size() == 2; }, 100);
    // The state was sent after the splashes and sounds, so it gets a further step before the pose
    // is checked.
    match.Step();
    BloodManager::OnBloodOneShot.Remove(onSplash);
    AudioManager::OnPlaySound.Remove(onSound);

    ASSERT_EQ(splashes.size(), 2u);
    EXPECT_LE(splashes[0], 1e5f);
    EXPECT_EQ(splashes[1], 0) << "a negative splash is no splash";
    // The largest float was asked for as a splash, yet no particle system may exceed its own cap.
    for (auto* system : runtime::Object::FindObjectsOfType<runtime::particles::ParticleSystem>())
        EXPECT_LE(system->ParticleCount(), system->Settings().MaxParticles);
    EXPECT_EQ(log.Count("no-such-sound"), 1) << "an unknown name is logged once";
    ASSERT_EQ(sounds.size(), 2u);
    for (const auto& [volume, pitch] : sounds) {
        EXPECT_GE(volume, 0);
        EXPECT_LE(volume, 10);
        EXPECT_GE(pitch, 0.5f);
        EXPECT_LE(pitch, 2);
    }
    EXPECT_LE(Own().Health->Health(), 100);
    for (const auto& part : Own().BodyParts->BodyParts) {
        EXPECT_LE(glm::length(part->GetTransform().LocalPosition()), 200.0f) << part->Name;
        // A rotation has to stay a unit quaternion, or it would distort the part it turns.
        EXPECT_NEAR(glm::length(part->GetTransform().LocalRotation()), 1, 1e-3f) << part->Name;
    }
    EXPECT_FALSE(match.Peer->Disconnected) << "well-formed values are held, not refused";
}

TEST_F(ClientSide, AHostThatLeavesShowsTheWarningAtOnceThenTheMenuWithAToast) {
    runtime::device::DeviceActivity* activity = runtime::device::DeviceActivity::Current();
    ASSERT_NE(activity, nullptr);
    std::vector<std::string> toasts;
    const auto onToast = activity->OnToastRequested.Add([&](const std::string& t) { toasts.push_back(t); });
    // States first, so the warning is known to be off and its appearance below comes from the
    // host's leaving.
    for (int i = 0; i < 5; ++i) {
        match.SendState(JoinedMatch::HostObject, 100);
        match.Step();
    }
    ASSERT_FALSE(match.Game().ConnectionIssues->ActiveSelf());
    match.Peer->Disconnect();
    EXPECT_TRUE(match.StepUntil([&] { return match.Game().ConnectionIssues->ActiveSelf(); }, 10))
        << "within a few frames, not after the lag watch or a timeout";
    EXPECT_EQ(toasts, std::vector<std::string>{"The host left the match"});
    // The menu replaces the game scene some time after the warning, so match.Game() is not used
    // from here on.
    EXPECT_TRUE(match.StepUntil([] { return runtime::SceneManager::ActiveScene().Name() == "Menu"; }, 300));
    activity->OnToastRequested.Remove(onToast);
}

TEST_F(ClientSide, NonFinitePoseOrSplashIsRefused) {
    int splashes = 0;
    const auto onSplash = BloodManager::OnBloodOneShot.Add([&](float, runtime::Vector3, runtime::Vector3) { ++splashes; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<runtime::Vector3> positions;
    for (const auto& part : Own().BodyParts->BodyParts) positions.push_back(part->GetTransform().LocalPosition());
    const runtime::Vector3 hips = positions[0];
    // One bad component in one part has to be enough to refuse the whole pose.
    positions[0].x = nan;
    match.SendState(JoinedMatch::ClientObject, 40, positions);
    SendRpc(JoinedMatch::HostObject, "RpcBloodOneShot", [&](PayloadWriter& w) {
        w.WriteFloat(std::numeric_limits<float>::infinity());
        w.WriteVector3({0, 1, 0});
        w.WriteVector3({0, 1, 0});
    });
    // Nothing is expected to happen, so there is no condition to wait for and a fixed 20 frames
    // are run.
    match.StepUntil([] { return false; }, 20);
    BloodManager::OnBloodOneShot.Remove(onSplash);
    EXPECT_EQ(splashes, 0);
    // The refused state carried a health of 40. Unlike finite values out of range, which are held
    // to a limit, a state with a NaN is dropped entirely.
    EXPECT_FLOAT_EQ(Own().Health->Health(), 100);
    // Compared exactly, because a refused state must not move the part at all.
    EXPECT_EQ(Own().BodyParts->BodyParts[0]->GetTransform().LocalPosition(), hips);
    EXPECT_FALSE(match.Peer->Disconnected) << "two malformed messages stay under the limit";
}

}  // namespace
