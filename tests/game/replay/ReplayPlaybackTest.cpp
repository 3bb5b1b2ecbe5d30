// Playback of a recorded bot fight: poses at whole frames, events once per forward pass, the
// scrub table, the time scale following the measured speed, the rewind, and limbs re-cut.
#include "ReplayKit.h"

#include "game/effects/AudioManager.h"
#include "game/ragdoll/BodyPart.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/PointerEventData.h"

#include <gtest/gtest.h>

using Assets::Scripts::AudioManager;
using Assets::Scripts::ReplayManager;
using Assets::Scripts::SettingsManager;
using replaytest::ReplayKit;
using runtime::Time;
using runtime::input::Input;
using runtime::input::TouchPhase;

namespace {

// Stopping appends one more frame, so a recording made by the fixture holds 121 frames and
// RecordedFrames itself is the index of the last one.
constexpr long RecordedFrames = 120;

// Sounds played through the audio manager while it lives.
struct SoundCounter {
    // The handler captures this and stays registered on a static event, so the counter must stay
    // where it was built, and the destructor has to take the handler off before the counter is
    // gone.
    SoundCounter() { handle = AudioManager::OnPlaySound.Add([this](const std::string&, bool, bool, float, float) { ++count; }); }
    ~SoundCounter() { AudioManager::OnPlaySound.Remove(handle); }
    int count = 0;
    runtime::EventHandle handle = 0;
};

// A recorded fight with three sounds at known frames, stopped and ready to play.
class Playback : public ::testing::Test {
protected:
    void SetUp() override {
        SettingsManager::Current.GameSpeed = 1;
        // With looping off, playback holds at the last frame. A test that wants the wrap turns it
        // on itself.
        kit.Manager().LoopReplay = false;
        kit.Manager().StartRecording();
        for (long f = 0; f < RecordedFrames; ++f) {
            kit.Frames(1);
            // An event is stored with the frame captured just before it. After the frame of pass f
            // the newest index is f, so the sounds sit at frames 30, 60 and 90, which the tests
            // below rely on.
            if (f == 30 || f == 60 || f == 90) AudioManager::PlayAudioEffect("Punch", false, true, 1, 1);
        }
        kit.Manager().StopRecording();
        // The recording routine is still waiting when it is stopped; this frame lets it finish and
        // append its last pose before a test starts playback.
        kit.Frames(1);
    }
    ReplayManager& M() { return kit.Manager(); }
    std::size_t N() { return M().ActiveReplay.FrameCount(); }
    // Adds up the stored sounds of the whole recording, so a sound from the fight itself would
    // show here and upset the counts that the event test expects.
    int RecordedSounds() {
        int n = 0;
        for (std::size_t f = 0; f < N(); ++f) n += static_cast<int>(M().ActiveReplay.SoundEvents(f).size());
        return n;
    }
    ReplayKit kit;
};

// Speed 0 keeps playback from advancing, so the frame set by hand is the one shown after a single
// rendered frame. Rotations are compared by the angle between them, as different Euler triples can
// stand for the same rotation.
TEST_F(Playback, WholeFramesShowTheRecordedPoses) {
    M().StartPlaying();
    M().PlaybackSpeed = 0;
    for (const long frame : {0L, 37L, 90L, RecordedFrames}) {
        M().PlaybackFrame = static_cast<float>(frame);
        kit.Frames(1);
        ASSERT_EQ(M().CurrentFrame, frame);
        for (std::size_t actor = 0; actor < 2; ++actor) {
            const auto& state = M().ActiveReplay.ActorStates(static_cast<std::size_t>(frame))[actor];
            for (std::size_t j = 0; j < state.LimbCount; ++j) {
                const auto recorded = M().ActiveReplay.Limb(state, j);
                const auto shown = kit.LivePose(actor, j);
                EXPECT_LT(glm::distance(recorded.Position, shown.Position), 1e-4f) << "frame " << frame << " limb " << j;
                EXPECT_LT(replaytest::AngleBetween(recorded.Rotation, shown.Rotation), 0.2f);
            }
        }
    }
}

// At 80.5 the pose is blended from frames 80 and 81 with equal weight, so the expected position is
// half the sum of the two recorded ones.
TEST_F(Playback, HalfwayBetweenFramesShowsTheMidpoint) {
    M().StartPlaying();
    M().PlaybackSpeed = 0;
    M().PlaybackFrame = 80.5f;
    kit.Frames(1);
    const auto& a = M().ActiveReplay.ActorStates(80)[0];
    const auto& b = M().ActiveReplay.ActorStates(81)[0];
    const auto mid = 0.5f * (M().ActiveReplay.Limb(a, 0).Position + M().ActiveReplay.Limb(b, 0).Position);
    EXPECT_LT(glm::distance(kit.LivePose(0, 0).Position, mid), 1e-4f);
}

TEST_F(Playback, EventsRepeatOncePerForwardPass) {
    ASSERT_EQ(RecordedSounds(), 3);
    SoundCounter sounds;
    M().StartPlaying();
    M().PlaybackSpeed = 1;
    // At speed 1 playback moves one recorded frame per rendered frame, so 141 frames carry it from
    // 0 to 120 and leave it standing there for the rest.
    kit.Frames(static_cast<long>(N()) + 20);
    EXPECT_EQ(M().CurrentFrame, static_cast<std::int32_t>(N() - 1)) << "holds at the last frame";
    EXPECT_EQ(sounds.count, 3);
    kit.Frames(50);
    EXPECT_EQ(sounds.count, 3) << "standing at the end replays nothing";

    M().LoopReplay = true;
    // These 126 frames cover the wrap and one full pass. Should playback wrap once more at the
    // end, it stays short of frame 30, the first sound, so the count is still 6.
    kit.Frames(static_cast<long>(N()) + 5);
    EXPECT_EQ(sounds.count, 6) << "a second pass after the wrap, without a burst at the wrap";
}

TEST_F(Playback, GameSpeedAndPlaybackSpeedSetTheAdvanceAndTheTimeScale) {
    SettingsManager::Current.GameSpeed = 0.5f;
    M().StartPlaying();
    M().PlaybackSpeed = 1;
    kit.Frames(100);  // one real second
    // One real second is 100 recorded frames at full speed; a game speed of 0.5 halves that to 50.
    // The tolerance leaves room for the time scale, which follows a measured speed.
    EXPECT_NEAR(M().PlaybackFrame, 50, 1.5f);
    EXPECT_NEAR(Time::TimeScale(), 0.5f, 0.02f);
}

struct ScrubCase {
    const char* name;
    float start;       // frame
    float dragPixels;  // finger movement in one frame
    // The two huge values mean "beyond the end" and "before the start". The test clamps them to
    // the recording: 110 + 80 = 190 ends at 120, and 10 - 60 = -50 ends at 0.
    float expected;    // frame after the next still frame
};

class Scrub : public Playback, public ::testing::WithParamInterface<ScrubCase> {};

// The touch begins in a frame of its own so that the next one has a position to measure the
// movement from. In the "back" case the finger takes playback from 100 to 89, across the sound at
// frame 90, which must stay silent.
TEST_P(Scrub, FingerMovesOneFramePerPixelWithinTheRecording) {
    const ScrubCase& c = GetParam();
    SoundCounter sounds;
    M().StartPlaying();
    M().PlaybackFrame = c.start;
    M().BeginScrub();
    Input::InjectTouch(1, TouchPhase::Began, {400, 300});
    kit.Frames(1);
    Input::InjectTouch(1, TouchPhase::Moved, {400 + c.dragPixels, 300});
    kit.Frames(1);
    Input::InjectTouch(1, TouchPhase::Stationary, {400 + c.dragPixels, 300});
    kit.Frames(2);  // the first still frame brings a drag past either end back into range
    const float last = static_cast<float>(N() - 1);
    EXPECT_NEAR(M().PlaybackFrame, std::clamp(c.expected, 0.0f, last), 1e-3f);
    EXPECT_EQ(Time::TimeScale(), 0) << "holding still freezes time";
    if (c.dragPixels < 0) {
        EXPECT_EQ(sounds.count, 0) << "dragging back replays nothing";
    }
    Input::InjectTouch(1, TouchPhase::Ended, {400 + c.dragPixels, 300});
    M().EndScrub();
    kit.Frames(2);
    // A lower bound is enough here: after the release playback moves on from where the finger left
    // it, except at the last frame, where it holds.
    EXPECT_GT(M().PlaybackFrame, std::clamp(c.expected, 0.0f, last) - 1e-3f) << "released: the advance resumes";
}

INSTANTIATE_TEST_SUITE_P(Table, Scrub,
                         ::testing::Values(ScrubCase{"forward", 40, 10, 50}, ScrubCase{"back", 100, -11, 89},
                                           ScrubCase{"past_the_end", 110, 80, 1e9f}, ScrubCase{"past_the_start", 10, -60, -1e9f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The finger takes playback from 55 to 65, 66, 55 and 45. The sound at frame 60 is crossed once
// forward and once backward, and just the forward crossing may be heard.
TEST_F(Playback, ForwardScrubOverASoundPlaysItOnce) {
    SoundCounter sounds;
    M().StartPlaying();
    M().PlaybackFrame = 55;
    M().BeginScrub();
    Input::InjectTouch(1, TouchPhase::Began, {400, 300});
    kit.Frames(1);
    Input::InjectTouch(1, TouchPhase::Moved, {410, 300});  // 55 → 65 passes the sound at frame 60
    kit.Frames(1);
    EXPECT_EQ(sounds.count, 0) << "the pose lags the advance by one frame";
    Input::InjectTouch(1, TouchPhase::Moved, {411, 300});  // a step whose own advance is forward
    kit.Frames(1);
    EXPECT_EQ(sounds.count, 1);
    Input::InjectTouch(1, TouchPhase::Moved, {400, 300});
    kit.Frames(1);
    Input::InjectTouch(1, TouchPhase::Moved, {390, 300});
    kit.Frames(2);
    EXPECT_EQ(sounds.count, 1) << "dragging back over it replays nothing";
}

// No touch is injected, so the movement comes from the mouse. The first pointer position is the
// reference: the value is read after it has settled, and the 100 pixels that follow are scaled by
// the axis sensitivity instead of counting one frame each.
TEST_F(Playback, MouseDragScrubsThroughThePointerAxis) {
    M().StartPlaying();
    M().PlaybackFrame = 60;
    M().BeginScrub();
    Input::InjectPointer({300, 200});
    kit.Frames(1);
    const float before = M().PlaybackFrame;
    Input::InjectPointer({400, 200});
    kit.Frames(1);
    EXPECT_NEAR(M().PlaybackFrame - before, 100 * Input::AxisSensitivity, 1e-3f);
}

TEST_F(Playback, RewindRunsBackToTheStartIn075SecondsSilently) {
    SoundCounter sounds;
    // The rewind is started straight from the stopped recording, without StartPlaying: it switches
    // playback on itself and sets out from the last frame.
    M().ReverseReplay(0.25f);
    EXPECT_TRUE(M().Play);
    EXPECT_FALSE(M().Record);
    const float start = M().PlaybackFrame;
    EXPECT_EQ(start, static_cast<float>(N() - 1));
    kit.Frames(37);
    // After 37 frames 0.37 s of the 0.75 s have passed, so about 120 * (1 - 0.493) = 61 is left,
    // give or take 3.6 frames. The 40 frames that follow bring the total to 0.77 s, just past the
    // end of the rewind.
    EXPECT_NEAR(M().PlaybackFrame, start * (1 - 0.37f / 0.75f), start * 0.03f) << "linear in real time";
    EXPECT_NEAR(Time::TimeScale(), SettingsManager::Current.GameSpeed, 1e-4f);
    kit.Frames(40);
    EXPECT_NEAR(M().PlaybackFrame, 0, 1e-3f);
    // The shown frame lags the playback position, so it is given time to catch up before
    // CurrentFrame is checked.
    kit.Frames(2);
    EXPECT_EQ(M().CurrentFrame, 0);
    EXPECT_EQ(sounds.count, 0);
}

TEST_F(Playback, ALimbCutInTheRoundIsWholeBeforeTheCutAndBleedsAgainAfterIt) {
    // A second recording in which the left hand of the first fighter comes off at frame 40.
    auto& red = *M().Characters[0];
    auto* hand = red.BodyParts->GetBodyPart("Hand_L");
    ASSERT_NE(hand, nullptr);
    // Starting again discards the recording made in SetUp. Frames 0 to 39 hold the whole hand and
    // later ones the cut hand, so 10 and 70 lie on either side of the cut.
    M().StartRecording();
    kit.Frames(40);
    hand->Cut();
    kit.Frames(40);
    M().StopRecording();
    kit.Frames(1);
    // The hand is still off in the live scene when playback starts, so showing frame 10 really has
    // to put it back on.
    ASSERT_TRUE(hand->IsCut);
    // The blood is looked for below the body part the hand hangs from, not below the hand itself.
    const auto particlesBelowParent = [&] {
        return hand->Parent->GetObject().GetComponentsInChildren<runtime::particles::ParticleSystem>().size();
    };

    M().StartPlaying();
    M().PlaybackSpeed = 0;
    M().PlaybackFrame = 10;
    kit.Frames(2);
    EXPECT_FALSE(hand->IsCut);
    EXPECT_EQ(particlesBelowParent(), 0u);
    M().PlaybackFrame = 70;
    kit.Frames(2);
    EXPECT_TRUE(hand->IsCut);
    EXPECT_GT(particlesBelowParent(), 0u) << "passing the cut starts its blood again";
    M().PlaybackFrame = 10;
    kit.Frames(2);
    EXPECT_FALSE(hand->IsCut);
    EXPECT_EQ(particlesBelowParent(), 0u) << "back before the cut: its blood is gone";
}

// The pointer handlers are called directly and no frame runs in between, so the scrub has to begin
// and end within the calls themselves.
TEST(PlaybackZone, TheScrubAreasPointerEventsBeginAndEndAScrub) {
    ReplayKit kit;
    auto& zone = runtime::Object::Create("ReplayControlZone").AddComponent<runtime::ui::EventTrigger>();
    zone.AddTrigger(runtime::ui::EventTriggerType::PointerDown);
    zone.AddTrigger(runtime::ui::EventTriggerType::PointerUp);
    kit.Manager().SetReplayControlZone(&zone);  // after the manager is enabled
    const runtime::ui::PointerEventData pointer{};
    zone.OnPointerDown(pointer);
    EXPECT_TRUE(kit.Manager().Scrubbing());
    zone.OnPointerUp(pointer);
    EXPECT_FALSE(kit.Manager().Scrubbing());
}

// Nothing has been recorded, so the rewind has no last frame to start from. The 100 frames last
// one second, longer than a rewind takes, and the position must stay at 0 throughout.
TEST(PlaybackEmpty, AnEmptyRecordingPlaysNothing) {
    ReplayKit kit;
    kit.Manager().StartPlaying();
    kit.Manager().ReverseReplay(0.25f);
    kit.Frames(100);
    EXPECT_EQ(kit.Manager().CurrentFrame, 0);
}

}  // namespace
