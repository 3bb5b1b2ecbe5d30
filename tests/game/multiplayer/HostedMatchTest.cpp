// The host's side of a network match: a real "Game" instance hosting, and a scripted client.
#include "NetKit.h"
#include "fixtures/LogCapture.h"
#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "game/match/GameUI.h"
#include "game/platform/GameAds.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/physics/RigidBody.h"

#include <gtest/gtest.h>

using namespace net_tests;
using namespace Assets::Scripts;
using runtime::net::MessageKind;
using runtime::net::NetworkDiscovery;
using runtime::net::PayloadWriter;

namespace {

// Runs a hosting match and a scripted client peer frame by frame: a test sends commands or changes
// game state, steps until a condition holds or a frame limit is reached, then checks the fighters,
// the time scale and the calls the peer received. The host freezes when the client's updates stop,
// so tests that need a running clock step through StreamUntil, while tests about silence use
// StepUntil alone. Time scale, wins and match flags are statics shared by the whole process, and
// the expected running speed is read from the current settings rather than written as a number.
float GameSpeed() { return SettingsManager::Current.GameSpeed; }

class HostSide : public ::testing::Test {
protected:
    // The tests of this fixture begin with the client already joined. HostWaiting builds its own
    // HostedMatch because it has to look at the host before Join.
    void SetUp() override { match.Join(); }
    // Only sends. The host acts on the command during later steps, so callers step until the
    // effect shows before they check it.
    void SendCommand(runtime::net::NetId object, const char* call, const std::function<void(PayloadWriter&)>& write = {}) {
        match.Peer->SendCall(MessageKind::Command, object, call, write);
    }
    /// Steps with a client update each frame, so the host never sees lag.
    bool StreamUntil(const std::function<bool()>& done, int limit) {
        // The condition is asked before each frame, so one that already holds sends nothing. One
        // that always returns false makes this a plain run of `limit` frames, which many tests use
        // to let time pass.
        for (int i = 0; i < limit && !done(); ++i) {
            SendCommand(match.ClientObject, "CmdUpdate");
            match.Step();
        }
        // Asked once more, because the loop may have ended on the limit just as the last step
        // fulfilled the condition.
        return done();
    }
    // On the host the client's fighter is the right one; in the client's own game it stands on the
    // left.
    Wrestler& ClientsFighter() { return *match.Game().RightWrestler; }
    HostedMatch match;
};

TEST(HostWaiting, MatchWaitsForTheSecondPlayerThenStartsAndStopsAdvertising) {
    HostedMatch match;
    // The condition never holds, so this simply runs 20 frames, and the returned false carries no
    // news.
    match.StepUntil([] { return false; }, 20);
    auto* discovery = match.Network->GetComponent<NetworkDiscovery>();
    EXPECT_EQ(runtime::Time::TimeScale(), 0) << "alone, the host waits";
    EXPECT_TRUE(discovery->IsAdvertising());
    match.Join();
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed());
    EXPECT_FALSE(discovery->IsAdvertising());
    // Player(false) is the remote client's player and Player(true) the host's own.
    EXPECT_EQ(match.Player(false)->Wrestler.Get(), match.Game().RightWrestler.Get());
    EXPECT_EQ(match.Player(true)->Wrestler.Get(), match.Game().LeftWrestler.Get());
}

TEST_F(HostSide, ClientsWalkAndAttackDriveItsFighterOnTheHost) {
    // Taken before the commands go out, as the walk is measured against it.
    const float startX = ClientsFighter().Locomotion->Hips->Position().x;
    SendCommand(match.ClientObject, "CmdUpdateDirection", [](PayloadWriter& w) { w.WritePackedInt(-1); });
    SendCommand(match.ClientObject, "CmdUpdateAttacking", [](PayloadWriter& w) { w.WriteBool(true); });
    // The attack was sent second, so by the time it shows, the direction sent before it should
    // have been applied too.
    ASSERT_TRUE(match.StepUntil([&] { return ClientsFighter().Locomotion->Attacking(); }, 50));
    EXPECT_EQ(ClientsFighter().Locomotion->WalkDirection(), -1);
    // At 0.01 s a frame this is 1.5 s of walking. Plain steps would freeze the host after 0.06 s
    // of silence and the fighter would hardly move.
    StreamUntil([] { return false; }, 150);
    EXPECT_LT(ClientsFighter().Locomotion->Hips->Position().x, startX - 0.1f) << "the right fighter walks forward, to -x";
}

TEST_F(HostSide, EachCmdUpdateIsAnsweredWithTheFightersState) {
    const std::size_t parts = ClientsFighter().BodyParts->BodyParts.size();
    SendCommand(match.ClientObject, "CmdUpdate");
    ASSERT_TRUE(match.StepUntil([&] { return !match.Peer->Calls("RpcUpdate", match.ClientObject).empty(); }, 50));
    // The reads must follow the order of the payload: a float with the health, then four arrays
    // with one entry per body part. ExpectEnd then catches a field added at the tail.
    auto reader = match.Peer->Calls("RpcUpdate", match.ClientObject).front()->Reader();
    EXPECT_FLOAT_EQ(reader.ReadFloat(), 100);
    EXPECT_EQ(reader.Read<std::vector<runtime::Vector3>>().size(), parts);
    EXPECT_EQ(reader.Read<std::vector<runtime::Quaternion>>().size(), parts);
    EXPECT_EQ(reader.Read<std::vector<float>>().size(), parts);
    EXPECT_EQ(reader.Read<std::vector<bool>>().size(), parts);
    reader.ExpectEnd();

    // The host's own player streams by itself, one state per 0.03 s of real time.
    const std::size_t before = match.Peer->Calls("RpcUpdate", match.HostObject).size();
    // No client update is sent in these frames, so the stream has to carry on through a lag
    // freeze, which is why it is measured in real time.
    for (int i = 0; i < 30; ++i) match.Step();
    const std::size_t streamed = match.Peer->Calls("RpcUpdate", match.HostObject).size() - before;
    // 30 frames of 0.01 s are 0.3 s, and 0.3 / 0.03 gives 10 states; the bounds leave two on
    // either side for where the interval falls between frames.
    EXPECT_GE(streamed, 8u);
    EXPECT_LE(streamed, 12u);
}

// A client that asks for its state far faster than the update rate gets no more states for it.
TEST_F(HostSide, AFloodOfStateRequestsIsAnsweredAtTheUpdateRate) {
    constexpr int Frames = 100;  // 1 s of real time
    const std::size_t before = match.Peer->Calls("RpcUpdate", match.ClientObject).size();
    for (int i = 0; i < Frames; ++i) {
        for (int k = 0; k < 20; ++k) SendCommand(match.ClientObject, "CmdUpdate");
        match.Step();
    }
    // A few frames more, so that answers still on their way are counted.
    match.StepUntil([] { return false; }, 5);
    const std::size_t answers = match.Peer->Calls("RpcUpdate", match.ClientObject).size() - before;
    // With an interval of 0.03 s the quotient is 33.3, cut to 33, so between 30 and 36 answers
    // pass.
    EXPECT_LE(answers, std::size_t(Frames * 0.01f / NetworkPlayer::UpdateInterval) + 3) << "of 2,000 requests";
    // The arithmetic is unsigned: with so few frames that the quotient fell below 3, the
    // subtraction would wrap to a huge number.
    EXPECT_GE(answers, std::size_t(Frames * 0.01f / NetworkPlayer::UpdateInterval) - 3);
}

TEST_F(HostSide, SoundsSplashesReplayWinnerAndNewRoundReachTheClient) {
    GameUI& game = match.Game();
    // The two flags differ and so do the two factors, so a swapped pair would show when the
    // payload is read back below.
    AudioManager::PlayAudioEffect("Punch", false, true, 0.5f, 1.25f);
    BloodManager::StartBloodOneShot(3, {1, 2, 3}, {0.5f, 0, 1});
    ClientsFighter().Locomotion->Fail(FallCause::Boundary);
    // The client keeps updating here because the fall and its verdict need the host's clock to
    // run.
    ASSERT_TRUE(StreamUntil([] { return GameUI::WinnerDetermined; }, 200));
    game.Replay();
    game.Continue();
    // Asks for the call on any object, so a call from the wrong player ends the wait too; the
    // checks at the end tell the two players apart.
    ASSERT_TRUE(match.StepUntil([&] { return !match.Peer->Calls("RpcNewRound").empty(); }, 100));

    // at(0) throws if the call never came, which fails the test instead of reading past an empty
    // list.
    auto sound = match.Peer->Calls("RpcPlaySound", match.HostObject).at(0)->Reader();
    EXPECT_EQ(sound.Read<std::string>(), "Punch");
    EXPECT_FALSE(sound.ReadBool());
    EXPECT_TRUE(sound.ReadBool());
    EXPECT_FLOAT_EQ(sound.ReadFloat(), 0.5f);
    EXPECT_FLOAT_EQ(sound.ReadFloat(), 1.25f);
    auto blood = match.Peer->Calls("RpcBloodOneShot", match.HostObject).at(0)->Reader();
    EXPECT_FLOAT_EQ(blood.ReadFloat(), 3);
    EXPECT_EQ(blood.ReadVector3(), runtime::Vector3(1, 2, 3)) << "the client mirrors it, not the host";
    EXPECT_EQ(blood.ReadVector3(), runtime::Vector3(0.5f, 0, 1));
    auto winner = match.Peer->Calls("RpcOnWinner", match.HostObject).at(0)->Reader();
    EXPECT_EQ(winner.Read<WinState>(), WinState::HostWon) << "the client's fighter fell";
    auto replay = match.Peer->Calls("RpcReplay", match.HostObject).at(0)->Reader();
    EXPECT_TRUE(replay.ReadBool());
    EXPECT_EQ(match.Peer->Calls("RpcNewRound", match.HostObject).size(), 1u);
    EXPECT_TRUE(match.Peer->Calls("RpcNewRound", match.ClientObject).empty()) << "only the host's own player forwards";
}

TEST_F(HostSide, SilenceFreezesTheHostWithAWarningAndTheNextUpdateResumes) {
    const auto warning = [&] { return match.Game().ConnectionIssues->ActiveSelf(); };
    StreamUntil([] { return false; }, 10);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed());
    EXPECT_FALSE(warning());
    // 0.06 s is six frames of 0.01 s, so a limit of 20 leaves room without hiding a watch that is
    // much too slow.
    ASSERT_TRUE(match.StepUntil([] { return runtime::Time::TimeScale() == 0; }, 20)) << "no update for 0.06 s";
    EXPECT_TRUE(warning());
    // A single update has to be enough to lift the freeze.
    SendCommand(match.ClientObject, "CmdUpdate");
    ASSERT_TRUE(match.StepUntil([] { return runtime::Time::TimeScale() > 0; }, 20));
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed());
    EXPECT_FALSE(warning());
}

// Whatever stopped the match keeps it stopped while the client's updates keep coming, also
// across a lag freeze; its own end restores the game speed.
TEST_F(HostSide, PauseAndTheHouseAdvertHoldWhileUpdatesArrive) {
    runtime::Object& advert = *GameAds::Instance->OfflineAds.at(0);
    const struct {
        const char* what;
        std::function<void()> stop, resume;
    } stops[] = {
        {"pause", [&] { match.Game().Pause(); }, [&] { match.Game().Pause(); }},
        {"in-house advert", [&] { advert.SetActive(true); }, [&] { advert.SetActive(false); }},
    };
    for (const auto& [what, stop, resume] : stops) {
        // Each stop is tried without and with a lag freeze, and the four passes share one match,
        // so every pass has to leave the clock running for the next.
        for (bool lagInBetween : {false, true}) {
            StreamUntil([] { return false; }, 5);
            ASSERT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed()) << what;
            stop();
            // Ten silent frames are 0.1 s, longer than the 0.06 s watch.
            if (lagInBetween) match.StepUntil([] { return false; }, 10);  // the watch runs out meanwhile
            // These updates would end a lag freeze. They must not also end the pause or the advert
            // that is still in force.
            StreamUntil([] { return false; }, 20);
            EXPECT_EQ(runtime::Time::TimeScale(), 0) << what << (lagInBetween ? " across a lag freeze" : "");
            resume();
            StreamUntil([] { return false; }, 2);
            EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed()) << what;
        }
    }
}

// A third player knocking on a match under way: turned away with the reason, never spawned, and
// the real pair's match, fighters and wins stay as they were while it tries to steer.
TEST_F(HostSide, AThirdPlayerIsTurnedAwayAndThePairPlaysOn) {
    GameUI::Wins = {{"Red", 2}, {"Blue", 1}};
    auto intruder = FramePeer::Client(match.Network->ServerPort());
    for (int i = 0; i < 300 && !intruder->Disconnected; ++i) {
        // While connected it tries to steer both fighters with direction 1; the zeros checked
        // below show that neither command took hold.
        if (intruder->Connected)
            for (auto object : {match.ClientObject, match.HostObject})
                intruder->SendCall(MessageKind::Command, object, "CmdUpdateDirection", [](PayloadWriter& w) { w.WritePackedInt(1); });
        // The real client must keep updating, or the host would freeze and the time scale check
        // would fail for another reason.
        SendCommand(match.ClientObject, "CmdUpdate");
        match.Step();
        // The match steps only its own peer, so the intruder has to be polled here to notice its
        // refusal.
        intruder->Poll();
    }
    ASSERT_TRUE(intruder->Disconnected);
    EXPECT_EQ(intruder->Reason, runtime::net::DisconnectReason::Full);
    EXPECT_TRUE(intruder->Messages.empty()) << "it was sent no player object";
    // Twenty more frames give a late effect of the intruder's commands the chance to show.
    StreamUntil([] { return false; }, 20);
    EXPECT_EQ(match.Network->Objects().size(), 2u);
    EXPECT_EQ(ClientsFighter().Locomotion->WalkDirection(), 0);
    EXPECT_EQ(match.Game().LeftWrestler->Locomotion->WalkDirection(), 0);
    EXPECT_FLOAT_EQ(runtime::Time::TimeScale(), GameSpeed());
    EXPECT_TRUE(GameUI::FullGame);
    EXPECT_EQ(GameUI::Wins, (std::map<std::string, int>{{"Red", 2}, {"Blue", 1}}));
    EXPECT_FALSE(match.Network->GetComponent<NetworkDiscovery>()->IsAdvertising());
    EXPECT_FALSE(match.Peer->Disconnected);
}

TEST_F(HostSide, ClientLeavingLeavesTheHostWaitingAndAdvertisingWithWinsCleared) {
    GameUI::Wins = {{"Red", 2}, {"Blue", 1}};
    match.Peer->Disconnect();
    ASSERT_TRUE(match.StepUntil([&] { return match.Player(false) == nullptr; }, 300));
    // One more frame lets the game react to the player's removal before its waiting state is
    // checked.
    match.Step();
    auto* discovery = match.Network->GetComponent<NetworkDiscovery>();
    EXPECT_EQ(runtime::Time::TimeScale(), 0);
    EXPECT_TRUE(discovery->IsAdvertising());
    EXPECT_TRUE(discovery->IsSearching());
    EXPECT_FALSE(GameUI::FullGame);
    // Wins belong to the pair that earned them, so they go when it breaks up, whereas a refused
    // third player leaves them alone.
    EXPECT_TRUE(GameUI::Wins.empty());
}

TEST_F(HostSide, CommandNamingTheHostsPlayerIsRefusedAndLoggedOnce) {
    fixtures::LogCapture log;
    // Three refusals in a row, against a single log line expected below.
    for (int i = 0; i < 3; ++i)
        SendCommand(match.HostObject, "CmdUpdateDirection", [](PayloadWriter& w) { w.WritePackedInt(-1); });
    // Sent after the refused commands, so once the attack shows, the host has been through those
    // as well and the zero direction means something.
    SendCommand(match.ClientObject, "CmdUpdateAttacking", [](PayloadWriter& w) { w.WriteBool(true); });
    ASSERT_TRUE(match.StepUntil([&] { return ClientsFighter().Locomotion->Attacking(); }, 50)) << "its own still count";
    EXPECT_EQ(match.Game().LeftWrestler->Locomotion->WalkDirection(), 0);
    EXPECT_EQ(log.Count("which it does not own"), 1);
    EXPECT_FALSE(match.Peer->Disconnected) << "a refused command is not malformed";
}

TEST_F(HostSide, HostsKeyboardDrivesOnlyItsOwnFighter) {
    StreamUntil([] { return false; }, 3);  // the clock arms itself on the first running frame
    runtime::input::Input::InjectKeyDown(runtime::input::KeyCode::LeftArrow);  // the right fighter's forward key
    runtime::input::Input::InjectKeyDown(runtime::input::KeyCode::D);          // the left fighter's
    StreamUntil([] { return false; }, 2);
    // The client's fighter obeys commands from the network, so the key that would move it in a
    // local game does nothing.
    EXPECT_EQ(ClientsFighter().Locomotion->WalkDirection(), 0);
    // Minus one is forward for the left fighter as well as for the right one.
    EXPECT_EQ(match.Game().LeftWrestler->Locomotion->WalkDirection(), -1);
}

}  // namespace
