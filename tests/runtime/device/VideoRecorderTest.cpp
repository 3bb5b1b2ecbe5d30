/*
 * Records synthetic pictures and sound with VideoRecorder and probes the resulting files for
 * codec, size, length and frame count. The fixture owns the recorder, a temporary folder and the
 * lists into which finished files and failures are reported. A recording runs through Start,
 * submissions and Stop, while encoding goes on in a worker. Tests therefore wait for the worker
 * and call Poll before looking at the outcome. Where the worker's timing would affect the result,
 * they wait after each frame; some tests skip that wait to fill the queue or to overlap two clips.
 */
#include "fixtures/ClipReader.h"
#include "fixtures/HeadlessApp.h"
#include "runtime/device/VideoRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <optional>
#include <random>
#include <sys/resource.h>

using runtime::device::VideoFormat;
using runtime::device::VideoRecorder;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

using fixtures::ProbeClip;

// A gradient that slides one pixel per frame, so every frame differs.
std::vector<std::uint8_t> Gradient(int width, int height, int frame) {
    // Widened before multiplying, so the byte count is not computed in int.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The casts wrap at 256: red repeats every 256 pixels, and blue is back at 0 after 64
            // frames, though red still differs then.
            p[0] = static_cast<std::uint8_t>(x + frame);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(frame * 4);
            p[3] = 255;
        }
    return rgba;
}

// Noise does not compress, so a clip of it grows fast.
std::vector<std::uint8_t> Noise(int width, int height, unsigned seed) {
    // A fixed seed gives the same bytes on each run, and a different seed per frame keeps the
    // pictures from resembling one another.
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (auto& b : rgba) b = static_cast<std::uint8_t>(random());
    return rgba;
}

// Record covers the common case from Start to outcome. Tests that need sound, overlapping clips or
// a full queue call the recorder themselves and end with Finish.
class Recording : public ::testing::Test {
protected:
    Recording() { UseRecorder(VideoFormat{}, 6); }
    ~Recording() override { fs::remove_all(folder); }

    VideoRecorder& Recorder() { return *_recorder; }
    void UseRecorder(VideoFormat format, int queuedFrames) {
        // emplace destroys the previous recorder first, and the subscriptions go with it, so they
        // are made anew on the new one.
        _recorder.emplace(std::move(format), queuedFrames);
        _recorder->OnFinished.Add([this](const fs::path& p) { finished.push_back(p); });
        _recorder->OnFailed.Add([this](const std::string& m) { failures.push_back(m); });
    }
    // Submits `count` frames at `rate` Hz, each once the encoder is free (so none is dropped),
    // and waits for the outcome.
    void Record(const fs::path& file, int width, int height, int count, double rate) {
        Recorder().Start(file, width, height);
        for (int i = 0; i < count; ++i) {
            const auto frame = Gradient(width, height, i);
            // Timestamps begin at 100 s rather than 0, which shows that the clip's time runs from
            // its first frame.
            Recorder().SubmitFrame(frame.data(), width, height, 100.0 + i / rate);
            Recorder().WaitUntilIdle();
        }
        Finish();
    }
    // The order matters: the worker can complete the clip only once it is stopped, and Poll can
    // report an outcome only once the worker has reached one.
    void Finish() {
        Recorder().Stop();
        Recorder().WaitUntilIdle();
        Recorder().Poll();
    }
    // Directory order is unspecified, so comparing the result with a list is reliable for at most
    // one file.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        return files;
    }

    fs::path folder = fixtures::MakeTempFolder();
    std::vector<fs::path> finished;
    std::vector<std::string> failures;

private:
    // Optional so that a test can replace the recorder with one of another queue length.
    std::optional<VideoRecorder> _recorder;
};

TEST_F(Recording, TwoSecondsOfFramesBecomeAnH264ClipOfSixtyFrames) {
    const fs::path file = folder / "Rec.mp4";
    Record(file, 320, 240, 60, 30.0);

    ASSERT_EQ(finished, std::vector<fs::path>{file});
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Files(), std::vector<fs::path>{file});  // no partial file left beside it
    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->codec, AV_CODEC_ID_H264);
    EXPECT_EQ(info->width, 320);
    EXPECT_EQ(info->height, 240);
    EXPECT_NEAR(info->duration, 2.0, 0.4);
    EXPECT_EQ(info->frames, 60);
}

TEST_F(Recording, SubmittedSoundBecomesAnAacTrackAsLongAsThePicture) {
    VideoFormat format;
    format.AudioSampleRate = 48000;
    format.AudioChannels = 2;
    Recorder().SetFormat(format);
    const fs::path file = folder / "Rec.mp4";
    Recorder().Start(file, 160, 120);
    // 48000 / 30 = 1600 sample frames per picture, with two interleaved channels and thus twice as
    // many floats.
    std::vector<float> sound(1600 * 2);  // 1/30 s of a 440 Hz tone
    // The sine is computed from i * 1600 + s, the position in the whole recording, so the tone
    // runs on without a jump between blocks.
    for (int i = 0; i < 60; ++i) {
        // The sound of a frame is mixed before the frame is read back, so it comes first.
        for (int s = 0; s < 1600; ++s)
            sound[2 * s] = sound[2 * s + 1] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (i * 1600 + s) / 48000.0));
        Recorder().SubmitAudio(sound.data(), 1600, i / 30.0);
        const auto frame = Gradient(160, 120, i);
        Recorder().SubmitFrame(frame.data(), 160, 120, i / 30.0);
        Recorder().WaitUntilIdle();
    }
    Finish();

    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 60);
    EXPECT_EQ(info->soundCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(info->sampleRate, 48000);
    EXPECT_EQ(info->channels, 2);
    // Sound is coded in blocks that do not line up with pictures, so the tracks may differ by up
    // to one picture.
    EXPECT_NEAR(info->soundDuration, info->videoDuration, 1 / 30.0);
    EXPECT_NEAR(info->videoDuration, 2.0, 1 / 30.0);
}

// Sound goes where its timestamp says, against the first frame: frames from 10 s to 12 s, and a
// click at 10.5 s that must be heard 0.5 s into the clip, whatever came around it.
TEST_F(Recording, SoundIsLaidAgainstThePictureByItsTimestamps) {
    // 22050 / 30 = 735 exactly, so blocks of sound and pictures keep step without rounding.
    constexpr int rate = 22050, block = 735;  // Hz; sample frames in 1/30 s
    struct SoundCase {
        const char* name;
        double from, to;            // s: the stretch of sound submitted
        double gapFrom, gapTo;      // s: blocks lost on the way
        std::vector<double> clicks; // s
    };
    // The click at 10.5 s gives away a wrong layout. If the lost 0.2 s were closed up instead of
    // filled, it would be heard at 0.3 s; if early sound were kept, the click at 9.8 s would be
    // found first. The one at 12.5 s lies beyond the last frame and must not lengthen the track.
    const std::vector<SoundCase> cases = {
        {"sound from the first frame on", 10.0, 12.0, 0, 0, {10.5}},
        {"sound from before the first frame is cut", 9.5, 12.0, 0, 0, {9.8, 10.5}},
        {"a lost stretch becomes silence", 10.0, 12.0, 10.2, 10.4, {10.5}},
        {"sound that stops early is padded to the last frame", 10.0, 10.9, 0, 0, {10.5}},
        {"sound after the last frame is cut", 10.0, 13.0, 0, 0, {10.5, 12.5}},
    };
    VideoFormat format;
    format.AudioSampleRate = rate;
    format.AudioChannels = 1;
    for (const SoundCase& c : cases) {
        Recorder().SetFormat(format);
        const fs::path file = folder / "sound.mp4";
        Recorder().Start(file, 64, 64);
        std::vector<float> sound(block);
        int frame = 0;
        // Runs over the sound and the picture, whichever reaches further: the case from 9.5 s
        // starts before the first picture, and the one to 13.0 s goes on after the last. The 1e-9
        // here and below absorbs the rounding that builds up from adding 1/30 repeatedly.
        for (double t = std::min(c.from, 10.0); t < std::max(c.to, 12.0) - 1e-9; t += 1.0 / 30) {
            for (int s = 0; s < block; ++s) {
                const double at = t + double(s) / rate;
                // A click lasts 2 ms, about 44 samples at 22050 Hz.
                const bool click = std::any_of(c.clicks.begin(), c.clicks.end(), [&](double k) { return at >= k && at < k + 0.002; });
                sound[s] = click ? 0.9f : 0.0f;
            }
            const bool lost = t >= c.gapFrom - 1e-9 && t < c.gapTo - 1e-9;
            // A lost block is simply not submitted; the recorder can learn of the gap only from
            // the timestamp of the next one.
            if (t >= c.from - 1e-9 && t < c.to - 1e-9 && !lost) Recorder().SubmitAudio(sound.data(), block, t);
            // Frames cover 10 s to 12 s, one a block, each after its sound.
            if (t >= 10.0 - 1e-9 && frame < 60) {
                const auto picture = Gradient(64, 64, frame);
                // Computed from the frame number rather than from t, so rounding in t cannot move
                // a picture into another slot.
                Recorder().SubmitFrame(picture.data(), 64, 64, 10.0 + frame++ / 30.0);
            }
            Recorder().WaitUntilIdle();
        }
        Finish();

        const auto info = ProbeClip(file);
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->frames, 60) << c.name;
        EXPECT_NEAR(info->soundDuration, info->videoDuration, 1 / 30.0) << c.name;
        const std::vector<float> heard = fixtures::DecodeSound(file);
        // The click was put in at 0.9, and lossy coding changes its height, so the threshold of
        // 0.3 leaves room for that while ignoring faint noise around it.
        const std::optional<long> click = fixtures::FirstLoud(heard, 0.3f);
        ASSERT_TRUE(click) << c.name;
        // 0.01 s is about 220 samples, far less than the 0.2 s error that a closed gap would
        // cause.
        EXPECT_NEAR(double(*click) / rate, 0.5, 0.01) << c.name;
        // The cases share a file name, so a clip left over from one must not be probed in the
        // next.
        fs::remove(file);
    }
}

TEST_F(Recording, OutputKeepsThirtyFramesPerSecondWhateverTheSubmitRate) {
    for (const double rate : {60.0, 15.0}) {
        const fs::path file = folder / ("rate" + std::to_string(static_cast<int>(rate)) + ".mp4");
        // 120 frames at 60 Hz, of which half are dropped, and 30 frames at 15 Hz, where the gaps
        // are filled by repeats.
        const int count = static_cast<int>(rate * 2);  // 2 s
        Record(file, 160, 120, count, rate);
        const auto info = ProbeClip(file);
        ASSERT_TRUE(info) << rate;
        EXPECT_NEAR(info->duration, 2.0, 0.4) << rate;
        // The counts need not be equal: at 15 Hz the last frame is at 29 / 15 s, which is slot 58,
        // so the clip has 59 frames.
        EXPECT_NEAR(static_cast<double>(info->frames), 60.0, 3.0) << rate;
    }
}

TEST_F(Recording, OddSizesRoundDownToEven) {
    const fs::path file = folder / "odd.mp4";
    // The pictures are submitted at 321 x 241 as well, so they are one pixel larger each way than
    // the clip. H.264 with halved colour resolution needs even sizes.
    Record(file, 321, 241, 10, 30.0);
    EXPECT_EQ(Recorder().Width(), 320);
    EXPECT_EQ(Recorder().Height(), 240);
    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 320);
    EXPECT_EQ(info->height, 240);
}

TEST_F(Recording, FramesOfAnotherSizeAreScaledToTheClip) {
    const fs::path file = folder / "scaled.mp4";
    Recorder().Start(file, 160, 90);
    const auto frame = Gradient(640, 360, 0);
    // Five frames fit into the fixture's queue of six, so none is dropped even without waiting in
    // between.
    for (int i = 0; i < 5; ++i) Recorder().SubmitFrame(frame.data(), 640, 360, i / 30.0);
    Finish();
    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 160);
    EXPECT_EQ(info->height, 90);
    EXPECT_EQ(info->frames, 5);
}

TEST_F(Recording, StartingAgainReplacesTheOldClipOnlyWhenTheNewOneIsComplete) {
    const fs::path file = folder / "Rec.mp4";
    // The old content is plain text, so the probe at the end can succeed only on a newly written
    // clip.
    std::ofstream(file) << "old clip";
    Recorder().Start(file, 64, 64);
    EXPECT_FALSE(fs::exists(file)) << "an old clip must not pass for the new one";
    const auto frame = Gradient(64, 64, 0);
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    // Once the worker is idle, a missing file cannot be explained by a frame that is still waiting
    // to be encoded.
    Recorder().WaitUntilIdle();
    EXPECT_FALSE(fs::exists(file)) << "the clip appears only when it is complete";
    Finish();
    EXPECT_TRUE(ProbeClip(file));
}

TEST_F(Recording, AClipStillFinishingWhenTheNextStartsNeverPassesForTheNewOne) {
    const fs::path file = folder / "Rec.mp4";
    // Large enough for both recordings: the first reads the start of the buffer as a 64 x 64
    // picture, the second uses it in full at 96 x 64.
    const auto frame = Gradient(96, 64, 0);
    Recorder().Start(file, 64, 64);
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    Recorder().Stop();
    Recorder().Start(file, 96, 64);  // before the worker has finished the first clip
    Recorder().SubmitFrame(frame.data(), 96, 64, 0.0);
    Recorder().WaitUntilIdle();
    // The first clip has been dealt with by now, but its file must not be there, since the caller
    // would take it for the second recording.
    EXPECT_FALSE(fs::exists(file));
    Finish();
    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    // The two recordings differ in width, so 96 identifies the second.
    EXPECT_EQ(info->width, 96);
}

TEST_F(Recording, FailuresAreReportedAndLeaveNoFile) {
    // A regular file where a folder is needed makes creating the folder fail whatever the user's
    // permissions.
    std::ofstream(folder / "a-file") << "not a folder";
    struct FailureCase {
        const char* name;
        std::string encoder;
        std::string soundEncoder;
        fs::path file;
        const char* reason;
    };
    const std::vector<FailureCase> cases = {
        {"missing encoder", "no-such-encoder", "aac", folder / "Rec.mp4", "no video encoder"},
        {"missing sound encoder", "libx264", "no-such-encoder", folder / "Rec.mp4", "no audio encoder"},
        {"folder that cannot exist (its parent is a file)", "libx264", "aac", folder / "a-file" / "Rec.mp4", "cannot create"},
    };
    for (const FailureCase& c : cases) {
        failures.clear();
        finished.clear();
        VideoFormat format;
        format.Encoder = c.encoder;
        // Sound is configured in each case although no samples are submitted, so that the sound
        // encoder is needed too.
        format.AudioSampleRate = 44100;
        format.AudioEncoder = c.soundEncoder;
        Recorder().SetFormat(format);
        Record(c.file, 64, 64, 5, 30.0);
        // Five frames are submitted after the failing start, and the failure must still be
        // reported just once.
        ASSERT_EQ(failures.size(), 1u) << c.name;
        EXPECT_THAT(failures[0], HasSubstr(c.reason)) << c.name;
        EXPECT_TRUE(finished.empty()) << c.name;
        EXPECT_EQ(Files(), std::vector<fs::path>{folder / "a-file"}) << c.name;
    }
}

TEST_F(Recording, AWriteErrorMidClipIsReportedAndRemovesThePartialFile) {
    // A file-size limit makes writes fail like a full disk does, also for root.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. When it is
    // ignored, the write returns an error that the recorder can report.
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, so it can be raised again without privileges. 64 KiB is less
    // than a quarter of one raw picture of 307200 bytes, and 30 pictures of noise are submitted.
    small.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &small);

    const fs::path file = folder / "Rec.mp4";
    Recorder().Start(file, 320, 240);
    for (int i = 0; i < 30; ++i) {
        const auto frame = Noise(320, 240, static_cast<unsigned>(i));
        Recorder().SubmitFrame(frame.data(), 320, 240, i / 30.0);
        Recorder().WaitUntilIdle();
    }
    Finish();

    // The limit and the signal handler apply to the whole process. They are restored before the
    // assertions, because a failing ASSERT leaves the function at once and later tests would run
    // under the small limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("cannot write"));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(Recording, AFullQueueDropsFramesAndTheGapIsFilledWithoutLosingTime) {
    // With room for one waiting frame and no pause between submissions, the loop below outruns the
    // encoder.
    UseRecorder(VideoFormat{}, 1);
    const fs::path file = folder / "Rec.mp4";
    Recorder().Start(file, 320, 240);
    const auto frame = Gradient(320, 240, 0);
    for (int i = 0; i < 60; ++i) Recorder().SubmitFrame(frame.data(), 320, 240, i / 30.0);
    // Draining the queue first keeps the last frame from being dropped, and that frame fixes the
    // clip's length.
    Recorder().WaitUntilIdle();
    Recorder().SubmitFrame(frame.data(), 320, 240, 3.0);  // slot 90, with the queue empty again
    Finish();

    EXPECT_GT(Recorder().DroppedFrames(), 0);
    const auto info = ProbeClip(file);
    ASSERT_TRUE(info);
    // Slots 0 to 90 make 91 frames, however many of the first 60 were dropped, because empty slots
    // are filled.
    EXPECT_EQ(info->frames, 91);
    EXPECT_NEAR(info->duration, 3.0, 0.6);
}

TEST_F(Recording, FramesOutsideARecordingAreIgnored) {
    const auto frame = Gradient(64, 64, 0);
    EXPECT_FALSE(Recorder().WantsFrames());
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    // Stopping an idle recorder does nothing here, whereas DeviceActivity::StopRecording throws
    // when nothing is being recorded.
    Recorder().Stop();
    Recorder().WaitUntilIdle();
    Recorder().Poll();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(Files().empty());
}

}  // namespace
