/*
 * Measures the samples the headless device mixes, to check that gain, pitch and limiting are
 * audible in the output and not just stored. A tap on the device feeds each mixed block to a
 * meter, and Listen runs frames and returns a copy of the reading. The tap refers to the fixture,
 * so each test removes it before it ends.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/AudioListener.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace runtime;
using namespace runtime::audio;

namespace {

/// Loudness and pitch of the headless device's mix.
struct MixMeter {
    int peak = 0;
    long clipped = 0;  // samples at full scale
    long crossings = 0;
    long frames = 0;
    // The sign of the last sample, kept between calls so that a block boundary neither adds nor
    // hides a crossing.
    bool positive = false;

    void Reset() { *this = MixMeter{}; }
    void Take(std::span<const std::int16_t> samples) {
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(int(s)));
            // Counts both ends of the range, including -32768, whose magnitude fits because it is
            // widened to int first.
            if (std::abs(int(s)) >= 32767) ++clipped;
            if ((s > 0) != positive) ++crossings;
            positive = s > 0;
            ++frames;
        }
    }
    // A tone crosses zero twice per period, hence the half: 441 Hz gives about 265 crossings in
    // 0.3 s. Needs at least one sample taken.
    double FrequencyHz() const { return 0.5 * double(crossings) / (double(frames) / MixFrequency); }
};

class RenderedMix : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    // Bound to the device the app opened, so it has to be declared after the app.
    AudioDevice& device = AudioDevice::Instance();
    AudioSource& source = Object::Create("speaker").AddComponent<AudioSource>();
    MixMeter meter;

    RenderedMix() {
        // One second of a 441 Hz tone (exactly 50 samples a period), so it loops without a seam.
        std::vector<std::int16_t> samples(22050);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = std::int16_t(16000 * std::sin(2 * std::numbers::pi * double(i) / 50));
        source.SetClip(std::make_shared<AudioClip>("tone", std::move(samples), 22050));
        source.SetLoop(true);
    }
    /// Lets gain changes settle, then measures 0.3 s of the mix.
    MixMeter Listen() {
        app.Frames(10);
        // Flushes the settling frames into the meter before it is cleared; the second Mix collects
        // the rest of the measured ones.
        device.Mix();
        meter.Reset();
        app.Frames(30);
        device.Mix();
        return meter;
    }
};

TEST_F(RenderedMix, VolumePitchAndListenerVolumeShapeWhatIsMixed) {
    ASSERT_EQ(device.Output(), AudioOutput::Rendered);
    ASSERT_TRUE(device.SetMixTap([this](std::span<const std::int16_t> frames, double) { meter.Take(frames); }));
    EXPECT_LT(Listen().peak, 10) << "silence before anything plays";

    source.Play();
    const MixMeter full = Listen();
    EXPECT_GT(full.peak, 8000);
    EXPECT_NEAR(full.FrequencyHz(), 441, 10);

    source.SetVolume(0.5f);
    // Measured against the full reading, so the test does not depend on the mix's absolute level.
    EXPECT_NEAR(double(Listen().peak) / full.peak, 0.5, 0.05);

    source.SetPitch(2);
    EXPECT_NEAR(Listen().FrequencyHz(), 882, 20);

    AudioListener::SetVolume(0);
    EXPECT_LT(Listen().peak, 10);
    AudioListener::SetVolume(1);
    // The source is still at half volume, so the bound is well below the 8000 used at full volume.
    EXPECT_GT(Listen().peak, 3000);

    source.Stop();
    EXPECT_LT(Listen().peak, 10);
    device.SetMixTap({});
}

TEST_F(RenderedMix, ALoudMixIsLimitedNotClippedWheneverATapListens) {
    std::vector<AudioSource*> voices{&source};
    for (int i = 0; i < 3; ++i) {
        auto& more = Object::Create("more").AddComponent<AudioSource>();
        more.SetClip(source.Clip());
        more.SetLoop(true);
        voices.push_back(&more);
    }
    for (AudioSource* voice : voices) voice->Play();  // in phase: twice full scale together
    // The second pass checks that limiting still works after the tap was removed and set again.
    for (int tapped = 0; tapped < 2; ++tapped) {
        ASSERT_TRUE(device.SetMixTap([this](std::span<const std::int16_t> frames, double) { meter.Take(frames); }));
        const MixMeter loud = Listen();
        EXPECT_GT(loud.peak, 20000);
        // Four voices of 16000 sum to 64000. Such a sine is beyond 32767 wherever its magnitude is
        // over 0.51, which is about 66% of each period; the limiter must bring that below 5%.
        EXPECT_LT(loud.clipped, loud.frames / 20) << "tap " << tapped;  // two thirds without the limiter
        device.SetMixTap({});
        app.Frames(20);  // mixed with nobody listening in between
    }
}

TEST(MixTap, OnlyTheRenderedDeviceHandsOutItsMix) {
    fixtures::HeadlessApp app;
    AudioDevice silent(AudioOutput::Silent);
    EXPECT_FALSE(silent.SetMixTap([](auto, double) {}));
}

}  // namespace
