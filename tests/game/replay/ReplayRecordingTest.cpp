// Recording a real bot fight: one frame per step of game time with every fighter and body part,
// the time factor of late frames, pauses, the frame after a stop, and where events are stored.
#include "ReplayKit.h"

#include "game/effects/AudioManager.h"
#include "game/effects/BloodManager.h"
#include "runtime/core/Time.h"

#include <gtest/gtest.h>

using Assets::Scripts::AudioManager;
using Assets::Scripts::BloodManager;
using Assets::Scripts::ReplayManager;
using replaytest::ReplayKit;
using runtime::Time;

namespace {

// The newest frame is compared with the live bodies right after its step, before they move again.
// Checking one limb in seven keeps the loop short; with at least 15 limbs, indices 0, 7 and 14 are
// covered.
TEST(ReplayRecording, EveryStepCapturesBothFightersWithEveryPartAsTheyStand) {
    ReplayKit kit;
    ReplayManager& manager = kit.Manager();
    manager.StartRecording();
    for (int frame = 0; frame < 60; ++frame) {
        kit.Frames(1);
        ASSERT_EQ(manager.ActiveReplay.FrameCount(), static_cast<std::size_t>(frame + 1)) << "one frame per step";
        const std::size_t last = manager.ActiveReplay.FrameCount() - 1;
        // The first frame has no earlier one to measure from, so its time factor is compared with
        // itself and any value passes. Later frames are one 0.01 s step apart and must carry 1.
        EXPECT_NEAR(manager.ActiveReplay.Time(last), frame == 0 ? manager.ActiveReplay.Time(0) : 1.0f, 1e-3f);
        const auto states = manager.ActiveReplay.ActorStates(last);
        ASSERT_EQ(states.size(), 2u);
        for (std::size_t actor = 0; actor < 2; ++actor) {
            EXPECT_EQ(states[actor].ActorId, static_cast<std::int32_t>(actor));
            ASSERT_EQ(states[actor].LimbCount, kit.LimbCount(actor));
            ASSERT_GE(states[actor].LimbCount, 15u);
            for (std::size_t j = 0; j < states[actor].LimbCount; j += 7) {
                const auto recorded = manager.ActiveReplay.Limb(states[actor], j);
                const auto live = kit.LivePose(actor, j);
                EXPECT_LT(glm::distance(recorded.Position, live.Position), 1e-5f);
                EXPECT_LT(replaytest::AngleBetween(recorded.Rotation, live.Rotation), 0.2f);
            }
        }
    }
}

// The time factor is the normal step divided by the time since the previous capture: 0.01 / 0.02 =
// 0.5 for the late frame.
TEST(ReplayRecording, LateFramesCarryTheirTimeFactorAndPausesCaptureNothing) {
    ReplayKit kit;
    ReplayManager& manager = kit.Manager();
    manager.StartRecording();
    kit.Frames(10);
    kit.Frames(1, 0.02f);
    const Assets::Scripts::Replay& replay = manager.ActiveReplay;
    EXPECT_NEAR(replay.Time(replay.FrameCount() - 1), 0.5f, 1e-3f) << "captured 0.02 s after the previous frame";

    const std::size_t before = replay.FrameCount();
    // The running time scale is kept so that the pause can be lifted at the same speed; the final
    // check needs captures to resume.
    const float speed = Time::TimeScale();
    Time::SetTimeScale(0);
    kit.Frames(20);
    EXPECT_EQ(replay.FrameCount(), before) << "paused: nothing captured";
    AudioManager::PlayAudioEffect("Punch", false, true, 1, 1);
    EXPECT_EQ(replay.SoundEvents(before - 1).size(), 1u) << "a sound in a pause goes with the last frame";
    Time::SetTimeScale(speed);
    kit.Frames(5);
    EXPECT_GT(replay.FrameCount(), before);
}

// Twenty frames run after the stop but the count grows by one, the closing frame of the routine's
// wait. The sound and the blood that follow must not be added to that frame.
TEST(ReplayRecording, StopAppendsOneLastFrameThenStoresNothing) {
    ReplayKit kit;
    ReplayManager& manager = kit.Manager();
    manager.StartRecording();
    kit.Frames(30);
    const std::size_t atStop = manager.ActiveReplay.FrameCount();
    manager.StopRecording();
    kit.Frames(20);
    EXPECT_EQ(manager.ActiveReplay.FrameCount(), atStop + 1);
    AudioManager::PlayAudioEffect("Punch", false, true, 1, 1);
    BloodManager::StartBloodOneShot(50, {0, 1, 0}, {0, 1, 0});
    const std::size_t last = manager.ActiveReplay.FrameCount() - 1;
    EXPECT_TRUE(manager.ActiveReplay.Events(last).empty());
}

// Three captured frames have indices 0 to 2, so both later events belong to frame 2. The blood is
// started before the sound, yet the sound is listed first: the order in a frame goes by kind, not
// by time of arrival.
TEST(ReplayRecording, EventsGoWithTheFrameBeforeThemSoundsFirst) {
    ReplayKit kit;
    ReplayManager& manager = kit.Manager();
    manager.StartRecording();
    BloodManager::StartBloodOneShot(50, {0, 1, 0}, {0, 1, 0});  // before the first frame: dropped
    kit.Frames(3);
    BloodManager::StartBloodOneShot(50, {0, 1, 0}, {0, 1, 0});
    AudioManager::PlayAudioEffect("Punch", false, true, 0.5f, 1.25f);
    kit.Frames(1);
    const auto& replay = manager.ActiveReplay;
    std::size_t stored = 0;
    for (std::size_t f = 0; f < replay.FrameCount(); ++f) stored += replay.Events(f).size();
    // Counting over all frames shows that the blood started before the first frame was not stored
    // under some other index.
    EXPECT_EQ(stored, 2u);
    const auto events = replay.Events(2);
    ASSERT_EQ(events.size(), 2u);
    const auto* sound = dynamic_cast<const Assets::Scripts::SoundEvent*>(events[0]);
    ASSERT_NE(sound, nullptr) << "sounds come before blood";
    EXPECT_EQ(sound->Sound, "Punch");
    EXPECT_FLOAT_EQ(sound->Volume, 0.5f);
    EXPECT_FLOAT_EQ(sound->Pitch, 1.25f);
    EXPECT_NE(dynamic_cast<const Assets::Scripts::BloodEvent*>(events[1]), nullptr);
}

// The new recording must drop the 40 old frames and also end the old routine. With both routines
// running, the 10 steps would be captured twice and give 20 frames.
TEST(ReplayRecording, StartingAgainBeginsANewRecordingWithOneRoutine) {
    ReplayKit kit;
    ReplayManager& manager = kit.Manager();
    manager.StartRecording();
    kit.Frames(40);
    manager.StartRecording();
    kit.Frames(10);
    EXPECT_EQ(manager.ActiveReplay.FrameCount(), 10u) << "a second routine would double the frames";
}

TEST(ReplayRecording, MemoryPerFrameStaysNearThePackedFields) {
    ReplayKit kit;
    kit.RecordFight(100);
    const auto& replay = kit.Manager().ActiveReplay;
    // Packed: the time factor; per fighter its id and health; per limb a flag, pain, position, rotation.
    const double packed = 4 + 2 * (4 + 4 + double(kit.LimbCount(0)) * (1 + 4 + 12 + 12));
    // With 15 limbs per fighter the packed size is 4 + 2 * (8 + 15 * 29) = 890 bytes, so up to 979
    // bytes a frame would pass. Both fighters are reckoned with the first one's limb count.
    EXPECT_LE(double(replay.PoseBytes()) / double(replay.FrameCount()), 1.1 * packed);
}

}  // namespace
