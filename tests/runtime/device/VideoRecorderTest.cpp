#include "fixtures/HeadlessApp.h"
#include "runtime/device/VideoRecorder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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

struct ClipInfo {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;  // pixels
    double duration = 0;        // s
    long frames = 0;
    AVCodecID soundCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0;         // Hz
    int channels = 0;
    double soundDuration = 0;   // s
};

std::optional<ClipInfo> Probe(const fs::path& file) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    std::optional<ClipInfo> info;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0) {
            const AVStream* s = format->streams[index];
            info = ClipInfo{s->codecpar->codec_id, s->codecpar->width, s->codecpar->height,
                            static_cast<double>(format->duration) / AV_TIME_BASE, static_cast<long>(s->nb_frames)};
        }
        const int sound = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (info && sound >= 0) {
            const AVStream* s = format->streams[sound];
            info->soundCodec = s->codecpar->codec_id;
            info->sampleRate = s->codecpar->sample_rate;
            info->channels = s->codecpar->ch_layout.nb_channels;
            info->soundDuration = static_cast<double>(s->duration) * av_q2d(s->time_base);
        }
    }
    avformat_close_input(&format);
    return info;
}

// A gradient that slides one pixel per frame, so every frame differs.
std::vector<std::uint8_t> Gradient(int width, int height, int frame) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x + frame);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(frame * 4);
            p[3] = 255;
        }
    return rgba;
}

// Noise does not compress, so a clip of it grows fast.
std::vector<std::uint8_t> Noise(int width, int height, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (auto& b : rgba) b = static_cast<std::uint8_t>(random());
    return rgba;
}

class Recording : public ::testing::Test {
protected:
    Recording() { UseRecorder(VideoFormat{}, 6); }
    ~Recording() override { fs::remove_all(folder); }

    VideoRecorder& Recorder() { return *_recorder; }
    void UseRecorder(VideoFormat format, int queuedFrames) {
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
            Recorder().SubmitFrame(frame.data(), width, height, 100.0 + i / rate);
            Recorder().WaitUntilIdle();
        }
        Finish();
    }
    void Finish() {
        Recorder().Stop();
        Recorder().WaitUntilIdle();
        Recorder().Poll();
    }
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
    std::optional<VideoRecorder> _recorder;
};

TEST_F(Recording, TwoSecondsOfFramesBecomeAnH264ClipOfSixtyFrames) {
    const fs::path file = folder / "Rec.mp4";
    Record(file, 320, 240, 60, 30.0);

    ASSERT_EQ(finished, std::vector<fs::path>{file});
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(Files(), std::vector<fs::path>{file});  // no partial file left beside it
    const auto info = Probe(file);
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
    std::vector<float> sound(1600 * 2);  // 1/30 s of a 440 Hz tone
    for (int i = 0; i < 60; ++i) {
        const auto frame = Gradient(160, 120, i);
        Recorder().SubmitFrame(frame.data(), 160, 120, i / 30.0);
        for (int s = 0; s < 1600; ++s)
            sound[2 * s] = sound[2 * s + 1] = 0.5f * static_cast<float>(std::sin(2 * M_PI * 440 * (i * 1600 + s) / 48000.0));
        Recorder().SubmitAudio(sound.data(), 1600);
        Recorder().WaitUntilIdle();
    }
    Finish();

    const auto info = Probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 60);
    EXPECT_EQ(info->soundCodec, AV_CODEC_ID_AAC);
    EXPECT_EQ(info->sampleRate, 48000);
    EXPECT_EQ(info->channels, 2);
    EXPECT_NEAR(info->soundDuration, 2.0, 0.2);
}

TEST_F(Recording, OutputKeepsThirtyFramesPerSecondWhateverTheSubmitRate) {
    for (const double rate : {60.0, 15.0}) {
        const fs::path file = folder / ("rate" + std::to_string(static_cast<int>(rate)) + ".mp4");
        const int count = static_cast<int>(rate * 2);  // 2 s
        Record(file, 160, 120, count, rate);
        const auto info = Probe(file);
        ASSERT_TRUE(info) << rate;
        EXPECT_NEAR(info->duration, 2.0, 0.4) << rate;
        EXPECT_NEAR(static_cast<double>(info->frames), 60.0, 3.0) << rate;
    }
}

TEST_F(Recording, OddSizesRoundDownToEven) {
    const fs::path file = folder / "odd.mp4";
    Record(file, 321, 241, 10, 30.0);
    EXPECT_EQ(Recorder().Width(), 320);
    EXPECT_EQ(Recorder().Height(), 240);
    const auto info = Probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 320);
    EXPECT_EQ(info->height, 240);
}

TEST_F(Recording, FramesOfAnotherSizeAreScaledToTheClip) {
    const fs::path file = folder / "scaled.mp4";
    Recorder().Start(file, 160, 90);
    const auto frame = Gradient(640, 360, 0);
    for (int i = 0; i < 5; ++i) Recorder().SubmitFrame(frame.data(), 640, 360, i / 30.0);
    Finish();
    const auto info = Probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 160);
    EXPECT_EQ(info->height, 90);
    EXPECT_EQ(info->frames, 5);
}

TEST_F(Recording, StartingAgainReplacesTheOldClipOnlyWhenTheNewOneIsComplete) {
    const fs::path file = folder / "Rec.mp4";
    std::ofstream(file) << "old clip";
    Recorder().Start(file, 64, 64);
    EXPECT_FALSE(fs::exists(file)) << "an old clip must not pass for the new one";
    const auto frame = Gradient(64, 64, 0);
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    Recorder().WaitUntilIdle();
    EXPECT_FALSE(fs::exists(file)) << "the clip appears only when it is complete";
    Finish();
    EXPECT_TRUE(Probe(file));
}

TEST_F(Recording, AClipStillFinishingWhenTheNextStartsNeverPassesForTheNewOne) {
    const fs::path file = folder / "Rec.mp4";
    const auto frame = Gradient(96, 64, 0);
    Recorder().Start(file, 64, 64);
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    Recorder().Stop();
    Recorder().Start(file, 96, 64);  // before the worker has finished the first clip
    Recorder().SubmitFrame(frame.data(), 96, 64, 0.0);
    Recorder().WaitUntilIdle();
    EXPECT_FALSE(fs::exists(file));
    Finish();
    const auto info = Probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 96);
}

TEST_F(Recording, FailuresAreReportedAndLeaveNoFile) {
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
        format.AudioSampleRate = 44100;
        format.AudioEncoder = c.soundEncoder;
        Recorder().SetFormat(format);
        Record(c.file, 64, 64, 5, 30.0);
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
    auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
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

    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_THAT(failures[0], HasSubstr("cannot write"));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(Files().empty());
}

TEST_F(Recording, AFullQueueDropsFramesAndTheGapIsFilledWithoutLosingTime) {
    UseRecorder(VideoFormat{}, 1);
    const fs::path file = folder / "Rec.mp4";
    Recorder().Start(file, 320, 240);
    const auto frame = Gradient(320, 240, 0);
    for (int i = 0; i < 60; ++i) Recorder().SubmitFrame(frame.data(), 320, 240, i / 30.0);
    Recorder().WaitUntilIdle();
    Recorder().SubmitFrame(frame.data(), 320, 240, 3.0);  // slot 90, with the queue empty again
    Finish();

    EXPECT_GT(Recorder().DroppedFrames(), 0);
    const auto info = Probe(file);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 91);
    EXPECT_NEAR(info->duration, 3.0, 0.6);
}

TEST_F(Recording, FramesOutsideARecordingAreIgnored) {
    const auto frame = Gradient(64, 64, 0);
    EXPECT_FALSE(Recorder().WantsFrames());
    Recorder().SubmitFrame(frame.data(), 64, 64, 0.0);
    Recorder().Stop();
    Recorder().WaitUntilIdle();
    Recorder().Poll();
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(Files().empty());
}

}  // namespace
