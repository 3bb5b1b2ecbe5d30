/*
 * Checks how holding and releasing the record button turns into a saved clip, a hint or a feature
 * marked as unsupported, along with recording sizes, permission callbacks and toasts. The Bridge
 * fixture puts a desktop device activity, the bridge and the toast on one object; the button
 * handlers call the bridge, the test feeds the picture by hand, and a save puts a copy of the
 * recorder's file in the gallery folder. A recorder has to be prepared, and a frame run, before a
 * recording can start. Encoding happens on another thread, so its results are awaited over frames.
 */
#include "fixtures/HeadlessApp.h"
#include "game/match/GameUI.h"
#include "game/platform/AndroidUtils.h"
#include "game/platform/RecordButtonHandlers.h"
#include "game/platform/Toast.h"
#include "runtime/core/Time.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/ui/CanvasGroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <sys/resource.h>
#include <fstream>
#include <thread>

using Assets::Scripts::GameUI;
using Assets::Scripts::RecordButtonHandlers;
using runtime::Object;
using runtime::device::DeviceActivity;
using ::testing::ElementsAre;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

struct ScreenCase {
    int screenWidth, screenHeight;  // px
    int width, height, bitRate;     // px, px, bits/s
};

class RecordingSize : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(RecordingSize, FollowsTheScreenUpToTheWidestRecording) {
    const ScreenCase c = GetParam();
    const AndroidUtils::VideoSetup setup = AndroidUtils::ForScreen(c.screenWidth, c.screenHeight);
    EXPECT_EQ(setup.Width, c.width);
    EXPECT_EQ(setup.Height, c.height);
    EXPECT_EQ(setup.BitRate, c.bitRate);
}

// The width is capped at 720 and the height follows in proportion, rounded down: 1080 * 720 / 2340
// = 332.3 gives 332. The bit rate is 16.8 bits for each pixel of the result, so 720 * 332 * 16.8 =
// 4015872. The cap is on the width, not on the longer side, which is why 720 x 1280 is not
// reduced.
INSTANTIATE_TEST_SUITE_P(Screens, RecordingSize,
                         ::testing::Values(ScreenCase{2340, 1080, 720, 332, 4015872}, ScreenCase{1920, 1080, 720, 405, 4898880},
                                           ScreenCase{640, 360, 640, 360, 3870720},
                                           // exactly the widest recording keeps the screen's own size
                                           ScreenCase{720, 1280, 720, 1280, 15482880}));

TEST(PermissionName, IsThePlatformsFullName) {
    EXPECT_EQ(AndroidUtils::GetPermissionStrr(AndroidPermission::RECORD_AUDIO), "android.permission.RECORD_AUDIO");
    EXPECT_EQ(AndroidUtils::GetPermissionStrr(AndroidPermission::WRITE_EXTERNAL_STORAGE), "android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_EQ(AndroidUtils::GetPermissionStrr(AndroidPermission::ACCESS_COARSE_LOCATION), "android.permission.ACCESS_COARSE_LOCATION");
}

// The bridge on its object as the game builds it, over a device activity whose files live in
// `userData` (the test's folder unless given).
class Bridge : public ::testing::Test {
protected:
    explicit Bridge(bool unwritableData = false) {
        // This flag and the permission callbacks are static, so an earlier test could have left
        // them changed.
        GameUI::RecordingSupported = true;
        AndroidUtils::ResetAllCallBacks();
        Object& holder = Object::Create("AndroidUtils");
        const fs::path data = unwritableData ? Unwritable() : app.Folder();
        activity = &holder.AddComponent<DeviceActivity>(data, data / "cache");
        bridge = &holder.AddComponent<AndroidUtils>();
        toast = &holder.AddComponent<Toast>();
        // Keeps the whole sequence of toasts, so that a test can also prove that no second one was
        // requested.
        activity->OnToastRequested.Add([this](const std::string& t) { toasts.push_back(t); });
        replayScreen = &Object::Create("ReplayScreen").AddComponent<runtime::ui::CanvasGroup>();
        app.Frames(2);
    }

    // Runs frames until `done` holds; the encoder works on its own thread meanwhile.
    template <class Done> bool FramesUntil(Done done) {
        // Gives up after 2000 frames. The sleep of 1 ms per frame gives the encoder at least about
        // 2 s of wall time, which simulated frame time alone would not.
        for (int i = 0; i < 2000 && !done(); ++i) {
            app.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the very last frame still counts and a timeout
        // returns false for the caller to assert on.
        return done();
    }

    // What the renderer would send while the button is held: noise, which fills a file fast.
    void Film(int frames) {
        // The fixed seed produces the same noise on every run. Noise hardly compresses, so even a
        // few frames give the file some size.
        std::mt19937 random(7);
        std::vector<std::uint8_t> image(320 * 180 * 4);
        for (int i = 0; i < frames; ++i) {
            for (auto& byte : image) byte = static_cast<std::uint8_t>(random());
            // Time stamps follow 30 frames a second, so frame 15 lies at 0.5 s. They start from 0
            // again with each call.
            activity->Frames().SubmitFrame(image.data(), 320, 180, i / 30.0);
        }
    }


    // A data directory below a plain file can never be created, even by root.
    fs::path Unwritable() const {
        // The temporary stream is closed at the end of the statement, so the file is in place
        // before the path below it is returned. Permission bits would not do here, because root
        // ignores them.
        std::ofstream(app.Folder() / "plain-file") << "x";
        return app.Folder() / "plain-file" / "user";
    }

    std::vector<fs::path> Clips() const {
        std::vector<fs::path> clips;
        // The gallery folder may not exist before the first save, and iterating a missing
        // directory throws; it counts as holding no clips.
        if (fs::is_directory(activity->GetGallery()->Folder()))
            for (const auto& entry : fs::directory_iterator(activity->GetGallery()->Folder())) clips.push_back(entry.path());
        return clips;
    }

    // Declared first, so the app exists before the constructor body creates objects in it, and it
    // is destroyed after the other members.
    fixtures::HeadlessApp app;
    DeviceActivity* activity = nullptr;
    AndroidUtils* bridge = nullptr;
    Toast* toast = nullptr;
    runtime::ui::CanvasGroup* replayScreen = nullptr;
    std::vector<std::string> toasts;
};

TEST_F(Bridge, ComesUpUnderItsNameAndRecords) {
    EXPECT_EQ(AndroidUtils::Instance.Get(), bridge);
    EXPECT_EQ(bridge->GetObject().Name(), "AndroidUtils");
    bridge->PrepareRecorder();
    app.Frames(1);
    bridge->StartRecording();
    Film(3);
    bridge->StopRecording();
    // Stopping does not mean that the file is finished, so its appearance is awaited rather than
    // expected at once.
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(activity->RecordingFile()); }));
}

TEST_F(Bridge, PermissionAnswersRunTheirCallbackOnceAndClearAll) {
    std::vector<std::string> ran;
    AndroidUtils::RequestPermission(AndroidPermission::CAMERA, [&] { ran.push_back("allow"); }, [&] { ran.push_back("deny"); },
                                    [&] { ran.push_back("never"); });
    app.Frames(1);  // the desktop activity grants every request
    EXPECT_THAT(ran, ElementsAre("allow"));
    EXPECT_FALSE(AndroidUtils::onAllowCallback);
    EXPECT_FALSE(AndroidUtils::onDenyCallback);
    EXPECT_FALSE(AndroidUtils::onDenyAndNeverAskAgainCallback);
    bridge->OnDeny();  // an answer after the callbacks were cleared does nothing
    EXPECT_THAT(ran, ElementsAre("allow"));

    AndroidUtils::RequestPermission(AndroidPermission::CAMERA, nullptr, [&] { ran.push_back("deny"); }, nullptr);
    // The callback for this answer is null: nothing runs, yet the deny callback is dropped too,
    // because one answer of any kind ends the request.
    bridge->OnDenyAndNeverAskAgain();
    EXPECT_THAT(ran, ElementsAre("allow"));
    EXPECT_FALSE(AndroidUtils::onDenyCallback);
}

TEST_F(Bridge, HeldButtonRecordsAndReleaseSavesTheClipThenArmsAgain) {
    bridge->PrepareRecorder();
    app.Frames(1);
    RecordButtonHandlers::OnRecordPressed(replayScreen);
    EXPECT_FLOAT_EQ(replayScreen->Alpha, 0);  // the overlay stays out of the clip
    Film(20);
    RecordButtonHandlers::OnRecordReleased(replayScreen);
    EXPECT_FLOAT_EQ(replayScreen->Alpha, 1);

    // The toast serves as the signal that the save is complete: the clip is looked up straight
    // after it, without another wait.
    ASSERT_TRUE(FramesUntil([&] { return !toasts.empty(); }));
    const std::vector<fs::path> clips = Clips();
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_THAT(clips[0].filename().string(), StartsWith("Clip_"));
    // The message names the gallery as a phone would show it, not the folder the desktop activity
    // really writes to. Only the file name is taken from disk.
    EXPECT_THAT(toasts, ElementsAre("Clip saved as /DCIM/ZRB Clips/" + clips[0].filename().string()));
    EXPECT_EQ(toast->Message(), toasts[0]);
    EXPECT_TRUE(fs::exists(activity->RecordingFile()));  // the recorder's file stays

    // One second of real time after the save the recorder is armed for the next clip.
    app.Frames(105);
    // Arming removes the previous recording, so the missing file shows that it happened. The 105
    // frames are 1.05 s, just past the delay.
    EXPECT_FALSE(fs::exists(activity->RecordingFile()));
    EXPECT_TRUE(GameUI::RecordingSupported);
    EXPECT_NO_THROW(bridge->StartRecording());
}

TEST_F(Bridge, SaveWaitsFrameByFrameForTheRecordersFile) {
    bridge->PrepareRecorder();
    app.Frames(1);
    // The request stays pending while there is no file. It is not repeated after the recording
    // below, so the clip that appears there must come from this call.
    bridge->SaveVideoToGallery();  // nothing recorded yet
    app.Frames(30);
    EXPECT_TRUE(Clips().empty());
    bridge->StartRecording();
    Film(5);
    bridge->StopRecording();
    ASSERT_TRUE(FramesUntil([&] { return Clips().size() == 1; }));
}

TEST_F(Bridge, ToastFadesAfterItsTimeEvenWhilePaused) {
    // Stops game time, so showing and fading can only progress on real time.
    runtime::Time::SetTimeScale(0);
    AndroidUtils::ShowToast("hello");
    EXPECT_EQ(toast->Message(), "hello");
    // At 100 frames a second this stops 0.05 s before the showing time ends, where the toast must
    // still be fully opaque. The next run covers the fade plus 0.1 s and so ends 0.05 s after it.
    app.Frames(static_cast<long>(Toast::ShowTime * 100) - 5);
    EXPECT_FLOAT_EQ(toast->Opacity(), 1);
    app.Frames(static_cast<long>(Toast::FadeTime * 100) + 10);
    EXPECT_EQ(toast->Opacity(), 0);
    EXPECT_EQ(toast->Message(), "");
    // The time scale is global and would otherwise stay at 0 for later tests.
    runtime::Time::SetTimeScale(1);
}

struct HandlerCase {
    const char* name;
    bool supported;  // GameUI::RecordingSupported before the release
    bool expectHint;
};

class FailedRelease : public Bridge, public ::testing::WithParamInterface<HandlerCase> {};

TEST_P(FailedRelease, RearmsAndHintsOnlyWhileRecordingIsSupported) {
    GameUI::RecordingSupported = GetParam().supported;
    // Hidden as a press would have left it, so the 1 below proves that the release brings the
    // overlay back even when stopping fails.
    replayScreen->Alpha = 0;
    RecordButtonHandlers::OnRecordReleased(replayScreen);  // nothing was recording: stopping throws
    EXPECT_FLOAT_EQ(replayScreen->Alpha, 1);
    if (GetParam().expectHint)
        EXPECT_THAT(toasts, ElementsAre(AndroidUtils::HoldToRecordMessage));
    else
        EXPECT_TRUE(toasts.empty());
    // Arming takes effect on the next frame; a start before that would be refused.
    app.Frames(1);
    EXPECT_NO_THROW(bridge->StartRecording());  // the failed release armed the recorder
    GameUI::RecordingSupported = true;
}

INSTANTIATE_TEST_SUITE_P(Support, FailedRelease,
                         ::testing::Values(HandlerCase{"Supported", true, true}, HandlerCase{"Unsupported", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, FailedStartMarksRecordingUnsupportedForGood) {
    RecordButtonHandlers::OnRecordPressed(replayScreen);  // never armed: the activity refuses
    EXPECT_FALSE(GameUI::RecordingSupported);
    EXPECT_THAT(toasts, ElementsAre(RecordButtonHandlers::NotSupportedMessage));
    // The overlay's alpha tells the two outcomes apart: a refused start puts it back to 1, while a
    // running recording keeps it at 0, as the second press below shows.
    EXPECT_FLOAT_EQ(replayScreen->Alpha, 1);
    RecordButtonHandlers::PrepareForReplay();
    app.Frames(1);
    RecordButtonHandlers::OnRecordPressed(replayScreen);  // works now, but the flag stays down
    EXPECT_FLOAT_EQ(replayScreen->Alpha, 0);
    EXPECT_FALSE(GameUI::RecordingSupported);
    GameUI::RecordingSupported = true;
}

// No object carries the bridge here and no overlay is passed. The handlers must let no exception
// out, and a press still lowers the support flag, as it does for a refused start.
TEST(RecordButtonWithoutBridge, FailsQuietly) {
    fixtures::HeadlessApp app;
    GameUI::RecordingSupported = true;
    EXPECT_NO_THROW(RecordButtonHandlers::OnRecordPressed(nullptr));
    EXPECT_FALSE(GameUI::RecordingSupported);
    EXPECT_NO_THROW(RecordButtonHandlers::OnRecordReleased(nullptr));
    EXPECT_NO_THROW(RecordButtonHandlers::PrepareForReplay());
    GameUI::RecordingSupported = true;
}

// Writes fail the way a full disk makes them fail, also for root, while this lives.
class FileSizeLimit {
public:
    // A write beyond the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write returns an error instead, which is the failure wanted here. The limit
    // holds for the whole process, so it reaches the encoder's thread as well.
    explicit FileSizeLimit(rlim_t bytes) : _handler(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        rlimit small = _saved;
        // Only the soft limit is lowered. A process without privileges may raise it again up to
        // the hard limit, but could not restore a lowered hard one.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit() {
        // The limit goes back before the signal handler, so no write can meet the small limit
        // while the default action is in force.
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _handler);
    }

private:
    rlimit _saved{};
    void (*_handler)(int);
};

// The first fault keeps the file from being created at all; the second lets it begin and fails
// once it has grown to the limit.
enum class Fault { UnwritableData, DiskFull };

class RecordingFault : public Bridge, public ::testing::WithParamInterface<Fault> {
protected:
    // The test framework sets the parameter before it builds the fixture, so it can already choose
    // the data folder here.
    RecordingFault() : Bridge(GetParam() == Fault::UnwritableData) {}
};

TEST_P(RecordingFault, LostClipIsToldLeavesNoFileAndTheGameGoesOn) {
    bridge->PrepareRecorder();
    app.Frames(1);
    {
        // Holds the limit only for the DiskFull case and only inside this block, so the release,
        // the save and the re-arming run with writes working again.
        std::optional<FileSizeLimit> full;
        if (GetParam() == Fault::DiskFull) full.emplace(16 * 1024);
        RecordButtonHandlers::OnRecordPressed(replayScreen);  // the activity takes it; the file fails later
        Film(30);
        // The hint has to come while the button is still held, before any release.
        ASSERT_TRUE(FramesUntil([&] { return !toasts.empty(); }));
    }
    EXPECT_THAT(toasts, ElementsAre(AndroidUtils::HoldToRecordMessage));
    // A clip lost to its file is not a lack of support, unlike a start that the activity refuses,
    // so the button stays usable.
    EXPECT_TRUE(GameUI::RecordingSupported);
    RecordButtonHandlers::OnRecordReleased(replayScreen);
    app.Frames(3);  // the save gives up on the lost clip and arms the recorder again
    // Still a single entry: the release adds no second hint for the same lost clip.
    EXPECT_THAT(toasts, ElementsAre(AndroidUtils::HoldToRecordMessage));
    EXPECT_TRUE(Clips().empty());
    // With an unwritable data folder the scratch folder may never have come into being, and asking
    // whether a missing folder is empty would throw.
    if (const fs::path scratch = activity->RecordingFile().parent_path(); fs::is_directory(scratch)) {
        EXPECT_TRUE(fs::is_empty(scratch));  // no partial clip left behind
    }
    EXPECT_NO_THROW(bridge->StartRecording());
}

INSTANTIATE_TEST_SUITE_P(Faults, RecordingFault, ::testing::Values(Fault::UnwritableData, Fault::DiskFull),
                         [](const auto& info) { return info.param == Fault::DiskFull ? "DiskFull" : "UnwritableData"; });

}  // namespace
