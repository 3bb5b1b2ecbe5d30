// `ringside --replay FILE --render-video OUT.mp4` end to end: the executable run as a player runs
// it, the video read back through FFmpeg.
#include "fixtures/ClipReader.h"
#include "fixtures/HeadlessApp.h"
#include "game/replay/ReplayFile.h"
#include "launch/GameProcess.h"
#include "launch/ReplayFixtures.h"
#include "runtime/storage/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

using Assets::Scripts::Replay;
using Assets::Scripts::ReplayFile;
using launchtest::Outcome;
using launchtest::RunGame;
using launchtest::RunProgram;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

// Used as the tolerance on lengths, since a video can only end on a whole frame.
constexpr double VideoFrame = 1 / 30.0;  // s

// Gives each test its own temporary folder, where the games it starts also keep their data. The
// helpers run the real executable and hand back its exit code and output, so the tests judge it
// from outside.
class RenderVideo : public ::testing::Test {
protected:
    // The folder is a member with an initializer, so it already exists when this body runs.
    RenderVideo() { launchtest::KeepGamesIn(folder); }
    ~RenderVideo() override { fs::remove_all(folder); }

    Outcome Game(const std::vector<std::string>& arguments) { return RunGame(arguments); }

    /// A round the bots fight to its end, saved as a replay.
    fs::path RecordRound() {
        const fs::path replay = folder / "round.rsreplay";
        const Outcome saved =
            // A seed whose round lasts well over a second, so the video has frames and blows to compare.
            Game({"--headless", "--bot-vs-bot", "--seed", "2", "--seconds", "60", "--save-replay", replay.string()});
        EXPECT_EQ(saved.exitCode, 0) << saved.errors;
        return replay;
    }

    Outcome Render(const fs::path& replay, const fs::path& video, const std::string& size = "320x180") {
        return Game({"--replay", replay.string(), "--render-video", video.string(), "--window", size});
    }

    // Lists bare names of regular files, leaving out folders such as the games' data. They are
    // sorted because directory iteration has no fixed order.
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path().filename());
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path folder = fixtures::MakeTempFolder();
};

// Records a real round, renders it, and holds three accounts of the video against each other: the
// replay's length, what FFmpeg reads from the file, and the report the game prints.
TEST_F(RenderVideo, ARoundBecomesAnH264AndAacVideoAsLongAsItsReplay) {
    const fs::path replay = RecordRound();
    // Replay frames are 0.01 s apart, so 250 of them last 2.5 s, which makes 75 video frames at 30
    // a second.
    const double seconds = ReplayFile::Load(replay).Duration(0.01f);
    const fs::path video = folder / "round.mp4";
    const Outcome rendered = Render(replay, video);
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;

    const auto clip = fixtures::ProbeClip(video);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->codec, AV_CODEC_ID_H264);
    EXPECT_EQ(clip->width, 320);
    EXPECT_EQ(clip->height, 180);
    EXPECT_EQ(clip->soundCodec, AV_CODEC_ID_AAC);
    EXPECT_NEAR(clip->videoDuration, seconds, VideoFrame);
    EXPECT_NEAR(clip->soundDuration, seconds, VideoFrame);
    EXPECT_EQ(clip->frames, std::lround(seconds * 30));
    // Progress lines, then the report.
    ASSERT_GE(rendered.lines.size(), 2u);
    // Each line of output is parsed as JSON by itself; the report is the last one, and the first
    // is the progress line for frame 1.
    const runtime::Json report = runtime::Json::parse(rendered.lines.back());
    EXPECT_EQ(report["frames"], clip->frames);
    EXPECT_EQ(report["sound"], true);
    EXPECT_EQ(runtime::Json::parse(rendered.lines.front())["frame"], 1);
    EXPECT_EQ(Files(), (std::vector<fs::path>{"round.mp4", "round.rsreplay"})) << "nothing is left beside the video";
}

TEST_F(RenderVideo, TwoRendersOfAReplayAreTheSameFrameForFrameAndSampleForSample) {
    const char* ffmpeg = "/usr/bin/ffmpeg";
    if (!fs::exists(ffmpeg)) GTEST_SKIP() << "no ffmpeg to compare the videos with (the ffmpeg package)";
    const fs::path replay = RecordRound();
    std::vector<std::vector<std::string>> hashes;
    for (const char* name : {"first.mp4", "second.mp4"}) {
        const Outcome rendered = Render(replay, folder / name);
        ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
        // framemd5 writes a checksum line for each frame, starting with its stream's index, so a
        // difference can be traced to one frame. The errors-only log level keeps other messages
        // out of the error output.
        const Outcome md5 = RunProgram(ffmpeg, {"-v", "error", "-i", (folder / name).string(), "-f", "framemd5", "-"});
        ASSERT_EQ(md5.exitCode, 0) << md5.errors;
        hashes.push_back(md5.lines);
    }
    const auto frames = [](const std::vector<std::string>& lines, const char* stream) {
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test.
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(stream, 0) == 0; });
    };
    // Guards against two outputs that agree only because they hold little more than header lines.
    EXPECT_GT(frames(hashes[0], "0,"), 30) << "picture frames";
    EXPECT_GT(frames(hashes[0], "1,"), 30) << "sound frames";
    EXPECT_EQ(hashes[0], hashes[1]);
}

TEST_F(RenderVideo, AReplayedSoundIsHeardWhereItsFrameIsShown) {
    const fs::path replay = folder / "punch.rsreplay";
    ReplayFile::Save(launchtest::StandingSecondWithAPunch(), replay);
    const fs::path video = folder / "punch.mp4";
    const Outcome rendered = Render(replay, video, "160x90");
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;

    const auto clip = fixtures::ProbeClip(video);
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->videoDuration, 1.0, VideoFrame);
    EXPECT_NEAR(clip->soundDuration, 1.0, VideoFrame);
    // The result is the index of the first sample that reaches 0.3; at 48000 samples a second,
    // index 24000 would be 0.5 s.
    const std::optional<long> punch = fixtures::FirstLoud(fixtures::DecodeSound(video), 0.3f);
    ASSERT_TRUE(punch) << "the replayed punch is in the sound";
    // Frame 50, the first after the punch, is shown 0.5 s in; the punch sounds in the video frame
    // whose replay frame has passed 49, which is that one or, by rounding, the next. (The clip
    // itself rises to full loudness within a millisecond.)
    const double heard = double(*punch) / clip->sampleRate;
    ::testing::Test::RecordProperty("punch_heard_minus_shown_ms", std::to_string((heard - 0.5) * 1000));
    // With 5 ms of slack at either end, the punch must start between 0.495 s and about 0.538 s.
    EXPECT_GE(heard, 0.5 - 0.005);
    EXPECT_LE(heard, 0.5 + VideoFrame + 0.005);
}

// Each case fails for its own reason, named in the error output, and all end with exit code 1. The
// list of files is compared after every run, so a leftover is pinned on the case that made it.
TEST_F(RenderVideo, AReplayThatCannotBeShownEndsWithExitOneAndLeavesNoVideo) {
    const fs::path good = folder / "good.rsreplay";
    ReplayFile::Save(launchtest::StandingSecondWithAPunch(), good);
    std::ifstream in(good, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(folder / "text.rsreplay") << "not a replay at all";
    // Half of a valid file still begins like a replay, so it is refused as truncated and not as a
    // foreign file.
    std::ofstream(folder / "cut.rsreplay", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // Fighter 7 is not in the match, so this replay loads but cannot be played.
    ReplayFile::Save(launchtest::StandingSecondWithAPunch(7), folder / "stranger.rsreplay");
    ReplayFile::Save(Replay(), folder / "empty.rsreplay");

    struct RefusedCase {
        const char* name;
        fs::path replay;
        fs::path video;
        const char* reason;
    };
    const std::vector<RefusedCase> cases = {
        {"a file that is no replay", folder / "text.rsreplay", folder / "out.mp4", "not a replay file"},
        {"a replay cut short", folder / "cut.rsreplay", folder / "out.mp4", "truncated replay"},
        {"a replay of a fighter this match lacks", folder / "stranger.rsreplay", folder / "out.mp4", "which this match lacks"},
        {"a replay of nothing", folder / "empty.rsreplay", folder / "out.mp4", "no frames"},
        {"a missing replay", folder / "absent.rsreplay", folder / "out.mp4", "absent.rsreplay"},
        {"a video in a folder that does not exist", good, folder / "no" / "out.mp4", "cannot create"},
    };
    // Taken after all the input files are written, so only what a render leaves behind can change
    // it.
    const std::vector<fs::path> before = Files();
    for (const RefusedCase& c : cases) {
        const Outcome rendered = Render(c.replay, c.video, "160x90");
        EXPECT_EQ(rendered.exitCode, 1) << c.name;
        EXPECT_THAT(rendered.errors, HasSubstr(c.reason)) << c.name;
        EXPECT_EQ(Files(), before) << c.name << ": no video, whole or partial";
        // A missing output folder is an error; the render must not create it.
        EXPECT_FALSE(fs::exists(folder / "no")) << c.name;
    }
}

// The replays named here are never written, yet the exit code is 2 and not the 1 of a missing
// replay, so the options are judged before a file is opened.
TEST_F(RenderVideo, BadOptionsEndWithExitTwoBeforeAnythingRuns) {
    const std::vector<std::vector<std::string>> cases = {
        {"--render-video", "out.mp4"},
        {"--replay", "r.rsreplay", "--render-video", "out.mp4", "--fps", "0"},
        {"--replay", "r.rsreplay", "--render-video", "out.mp4", "--window", "wide"},
        {"--replay", "r.rsreplay", "--render-video", "out.mp4", "--headless"},
    };
    for (const auto& arguments : cases) {
        const Outcome run = Game(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.back() << ": " << run.errors;
    }
}

}  // namespace
