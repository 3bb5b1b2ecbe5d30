/*
 * Checks playback state and timing of audio sources, together with source, listener and clip
 * settings. Most timing tests run once on the loopback mix and once on the silent device, where
 * sound advances with the app's frames and a test moves time on by calling Wait. The speaker test
 * uses a device that runs in real time, so it polls and sleeps instead. Opening a second device
 * makes it the current one until it is closed.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

using namespace runtime;
using namespace runtime::audio;

namespace {

/// A quiet tone of `seconds` at 22050 Hz.
std::shared_ptr<AudioClip> Tone(float seconds) {
    // Mono, so half a second is 11025 samples.
    std::vector<std::int16_t> samples(std::size_t(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(3000 * std::sin(0.05 * double(i)));
    return std::make_shared<AudioClip>("tone", std::move(samples), 22050);
}

/// Playback timed by the headless frames: the application's loopback mix, or the silent
/// device that stands in when OpenAL opens nothing.
class FrameTimedPlayback : public ::testing::TestWithParam<AudioOutput> {
protected:
    // Declared before the optional device, so that device is closed before the app is torn down.
    fixtures::HeadlessApp app;
    std::optional<AudioDevice> silent;
    AudioSource* source = nullptr;

    void SetUp() override {
        // For the rendered case the app's own device is used. The silent one has to be current
        // before the source is created below.
        if (GetParam() == AudioOutput::Silent) silent.emplace(AudioOutput::Silent);
        // A fatal failure here keeps the test body from running on the wrong kind of device.
        ASSERT_EQ(AudioDevice::Instance().Output(), GetParam());
        source = &Object::Create("speaker").AddComponent<AudioSource>();
    }
    /// Advances real time by `seconds` in frames of 10 ms.
    void Wait(float seconds) { app.Frames(std::lround(seconds / 0.01f), 0.01f); }
};

TEST_P(FrameTimedPlayback, PlayRunsForTheClipsLengthThenStops) {
    source->SetClip(Tone(0.5f));
    EXPECT_FALSE(source->IsPlaying());
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    Wait(0.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.3f, 0.03f);
    // 0.6 s in total is past the 0.5 s clip, so the source stops by itself and its time goes back
    // to zero.
    Wait(0.3f);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->PlaybackTime(), 0.0f);
}

TEST_P(FrameTimedPlayback, PlayAgainRestartsFromTheBeginning) {
    source->SetClip(Tone(0.5f));
    source->Play();
    Wait(0.4f);
    source->Play();
    // Without the restart the clip would have ended at 0.5 s, well before the 0.7 s reached here.
    Wait(0.3f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.3f, 0.03f);
}

TEST_P(FrameTimedPlayback, PitchScalesTheDuration) {
    source->SetClip(Tone(0.5f));
    source->SetPitch(2);
    source->Play();
    // At double pitch the 0.5 s clip lasts 0.25 s, so it still plays at 0.2 s and is over at 0.3
    // s.
    Wait(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    Wait(0.1f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(FrameTimedPlayback, LoopKeepsPlayingUntilStopped) {
    source->SetClip(Tone(0.2f));
    source->SetLoop(true);
    source->Play();
    // Three and a half rounds of a 0.2 s clip; the playback time wraps and stays below the clip's
    // length.
    Wait(0.7f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_LT(source->PlaybackTime(), 0.2f);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(FrameTimedPlayback, ALoopKeepsItsPlaceThroughPitchChangesAndOtherVoices) {
    source->SetClip(Tone(0.4f));
    source->SetLoop(true);
    source->Play();
    Wait(0.5f);
    EXPECT_NEAR(source->PlaybackTime(), 0.1f, 0.03f) << "once round and a quarter";
    source->SetPitch(2);
    // Twice the pitch covers 0.1 s of the clip in 0.05 s of real time, going from 0.1 to 0.2.
    Wait(0.05f);
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 0.03f);
    auto& other = Object::Create("other").AddComponent<AudioSource>();
    other.PlayOneShot(Tone(0.1f));
    Wait(0.05f);
    EXPECT_NEAR(source->PlaybackTime(), 0.3f, 0.03f) << "mixed beside a voice that ends";
    // Another 0.3 s of clip takes the place from 0.3 to 0.6, which wraps at 0.4 to 0.2. The other
    // voice's 0.1 s ran out on the way.
    Wait(0.15f);
    EXPECT_FALSE(other.IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 0.03f);
}

TEST_P(FrameTimedPlayback, OneShotsOverlapAndCountAsPlaying) {
    const auto shortClip = Tone(0.2f);
    source->PlayOneShot(shortClip, 0.5f);
    Wait(0.15f);
    source->PlayOneShot(shortClip);  // overlaps the first instead of restarting it
    // At 0.25 s the first one-shot, which ended at 0.2, is gone, while the second runs from 0.15
    // to 0.35.
    Wait(0.1f);
    EXPECT_TRUE(source->IsPlaying()) << "the second one-shot still plays";
    Wait(0.15f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(FrameTimedPlayback, OneShotDoesNotDisturbTheClip) {
    source->SetClip(Tone(0.5f));
    source->Play();
    Wait(0.2f);
    source->PlayOneShot(Tone(0.1f));
    EXPECT_NEAR(source->PlaybackTime(), 0.2f, 0.03f);
    // Long enough for the 0.1 s one-shot to end, which must neither stop the clip nor move its
    // place.
    Wait(0.2f);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.4f, 0.03f);
}

TEST_P(FrameTimedPlayback, StopEndsTheClipAndEveryOneShot) {
    source->SetClip(Tone(1));
    source->Play();
    source->PlayOneShot(Tone(1));
    // Both sounds have a full second left, so only Stop can have ended them.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_P(FrameTimedPlayback, DisablingTheSourceSilencesIt) {
    source->SetClip(Tone(1));
    source->Play();
    source->SetEnabled(false);
    EXPECT_FALSE(source->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Devices, FrameTimedPlayback, ::testing::Values(AudioOutput::Rendered, AudioOutput::Silent),
                         [](const auto& info) { return info.param == AudioOutput::Rendered ? "Loopback" : "Silent"; });

TEST(AudioSourceSettings, VolumeIsClampedAndPitchKeptNonNegative) {
    fixtures::HeadlessApp app;
    auto& source = Object::Create("speaker").AddComponent<AudioSource>();
    EXPECT_EQ(source.Volume(), 1.0f);
    EXPECT_EQ(source.Pitch(), 1.0f);
    struct Case {
        float set, volume, pitch;
    };
    // The same number goes to both setters to show their different limits: 1.7 is cut to 1 as a
    // volume but kept as a pitch, and -0.5 becomes 0 for both.
    for (Case c : {Case{0.4f, 0.4f, 0.4f}, Case{1.7f, 1.0f, 1.7f}, Case{-0.5f, 0.0f, 0.0f}}) {
        source.SetVolume(c.set);
        source.SetPitch(c.set);
        EXPECT_FLOAT_EQ(source.Volume(), c.volume) << c.set;
        EXPECT_FLOAT_EQ(source.Pitch(), c.pitch) << c.set;
    }
    source.SetLoop(true);
    EXPECT_TRUE(source.Loop());
}

TEST(AudioListenerVolume, StartsFullIsClampedAndBelongsToTheDevice) {
    fixtures::HeadlessApp app;
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.25f);
    AudioListener::SetVolume(3);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-1);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);
    {
        // While this device is open the static listener calls reach it; the closing brace destroys
        // it, and the volume of 0 set before is found again.
        AudioDevice other(AudioOutput::Silent);
        EXPECT_EQ(AudioListener::Volume(), 1.0f) << "a new device starts at full volume";
    }
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f) << "closing it hands back the application's device";
}

TEST(AudioClipData, LoadAudioDataPutsTheClipOnTheDevice) {
    fixtures::HeadlessApp app;
    const auto clip = Tone(0.1f);
    EXPECT_FALSE(clip->AudioDataLoaded());
    clip->LoadAudioData();
    EXPECT_TRUE(clip->AudioDataLoaded());
}

// The real-time output device; CTest sets ALSOFT_DRIVERS=null so it is OpenAL's "No Output".
TEST(SpeakerPlayback, NullDriverOpensAndTimesClipsInRealTime) {
    fixtures::HeadlessApp app;
    AudioDevice speakers(AudioOutput::Speakers);
    // The device may fall back to another output when OpenAL opens nothing, and then there is no
    // real-time playback to check.
    if (speakers.Output() != AudioOutput::Speakers) GTEST_SKIP() << "no OpenAL output device here";
    auto& source = Object::Create("speaker").AddComponent<AudioSource>();
    // A minute long, so the clip cannot run out between Play and the checks, even on a slow
    // machine.
    source.SetClip(Tone(60));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    source.SetClip(Tone(0.02f));
    source.Play();
    // Generous bound: only checks that the mixer ends the voice, not how fast.
    for (int i = 0; i < 500 && source.IsPlaying(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(source.IsPlaying());
}

}  // namespace
