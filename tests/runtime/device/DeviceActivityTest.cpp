/*
 * Drives DeviceActivity inside a headless application: where its files live, the arm, start, stop
 * and save cycle of a recording, permission answers, toasts and sharing. The fixture adds the
 * component to a new object and gathers its recorder messages and toasts in vectors that the tests
 * compare. Encoding happens on another thread, so a test submits pictures directly, stops, and
 * then runs application frames until the file and the messages have turned up. Two tests do
 * without the fixture, one because the folder must be altered before the component exists, the
 * other because it calls a free function.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/device/DesktopShell.h"
#include "runtime/device/DeviceActivity.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using runtime::Object;
using runtime::device::DeviceActivity;
using runtime::device::ShareRequest;
namespace fs = std::filesystem;

namespace {

class Activity : public ::testing::Test {
protected:
    Activity() {
        Object& object = Object::Create("AndroidUtils");
        activity = &object.AddComponent<DeviceActivity>();
        activity->OnVideoRecorderMessage.Add([this](const std::string& m) { messages.push_back(m); });
        activity->OnToastRequested.Add([this](const std::string& t) { toasts.push_back(t); });
    }

    // Runs frames until `done` holds; the encoder works on its own thread meanwhile.
    template <class Done> bool FramesUntil(Done done) {
        // Gives up after 1000 rounds of one frame and a 2 ms sleep, so a condition that stays
        // false costs at least two seconds instead of hanging the run.
        for (int i = 0; i < 1000 && !done(); ++i) {
            app.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return done();
    }

    void RecordFrames(int count) {
        // Four bytes per pixel, 320 * 240 * 4 = 307200 in total; the size has to match the one
        // passed to SubmitFrame.
        std::vector<std::uint8_t> frame(320 * 240 * 4, 128);
        for (int i = 0; i < count; ++i) {
            // One more byte goes from 128 to 255 per frame, so successive pictures differ; count
            // must stay below the buffer size.
            frame[i] = 255;
            activity->Frames().SubmitFrame(frame.data(), 320, 240, i / 30.0);
        }
    }

    // Initialised before the constructor body runs, so the application is already up when the body
    // creates the object.
    fixtures::HeadlessApp app;
    DeviceActivity* activity = nullptr;
    std::vector<std::string> messages;
    std::vector<std::string> toasts;
};

TEST_F(Activity, KeepsClipsInTheUserDataDirectoryAndTheRecordingInTheCache) {
    const fs::path persistent = app.Folder() / "data" / "files" / "app" / "persistent";
    EXPECT_EQ(DeviceActivity::Current(), activity);
    EXPECT_EQ(activity->PersistentDataPath(), persistent);
    EXPECT_TRUE(fs::is_directory(persistent));
    // No name has been set, so this is also the check of the default file name.
    EXPECT_EQ(activity->RecordingFile(), app.App().Directories().Cache / "Rec.mp4");
    EXPECT_TRUE(fs::is_directory(app.App().Directories().Cache));
    ASSERT_TRUE(activity->GetGallery());
    EXPECT_EQ(activity->GetGallery()->Folder(), app.Folder() / "DCIM" / "ZRB Clips");
}

TEST(ActivityGallery, AGalleryFolderThatLeadsOutOfTheDataDirectoryIsRefused) {
    fixtures::HeadlessApp app;
    const fs::path elsewhere = fixtures::MakeTempFolder();
    // The link is in place before the component is added, so DCIM/ZRB Clips below the
    // application's folder would resolve into elsewhere.
    fs::create_directory_symlink(elsewhere, app.Folder() / "DCIM");
    DeviceActivity& activity = Object::Create("AndroidUtils").AddComponent<DeviceActivity>();
    EXPECT_FALSE(activity.GetGallery());
    // With a recording present, the exception below cannot be put down to a missing file.
    std::ofstream(activity.RecordingFile()) << "clip";
    EXPECT_THROW(activity.SaveClipToGallery(), std::runtime_error);
    EXPECT_TRUE(fs::is_empty(elsewhere));
    fs::remove_all(elsewhere);
}

TEST_F(Activity, ARecordingCycleEndsWithAClipInTheGallery) {
    activity->SetupVideo(320, 240, 2'000'000, 30);
    activity->PrepareRecorder();
    activity->StartRecording();
    EXPECT_TRUE(activity->Frames().WantsFrames());
    RecordFrames(30);
    activity->StopRecording();
    EXPECT_FALSE(activity->Frames().WantsFrames());
    // StopRecording returns before the clip is written. The file can also show up before the last
    // message has been delivered, so the two are awaited separately.
    ASSERT_TRUE(FramesUntil([&] { return fs::exists(activity->RecordingFile()); }));
    ASSERT_TRUE(FramesUntil([&] { return messages.size() == 3; }));
    EXPECT_EQ(messages, (std::vector<std::string>{"init_record_success", "start_record", "stop_record"}));

    const fs::path clip = activity->SaveClipToGallery();
    EXPECT_EQ(clip.parent_path(), activity->GetGallery()->Folder());
    EXPECT_EQ(clip.filename().string().rfind("Clip_", 0), 0u);
    // Equal sizes show a complete copy, and that the recording is still in the cache after saving.
    EXPECT_EQ(fs::file_size(clip), fs::file_size(activity->RecordingFile()));

    // Arming deletes the cached recording, so a clip that survives it must be a file of its own.
    activity->PrepareRecorder();
    EXPECT_FALSE(fs::exists(activity->RecordingFile())) << "arming removes the last recording";
    EXPECT_TRUE(fs::exists(clip));
}

TEST_F(Activity, RecorderCallsOutOfOrderThrow) {
    // PrepareRecorder has to come before StartRecording, and StartRecording before StopRecording;
    // a wrong order throws instead of being ignored.
    EXPECT_THROW(activity->StartRecording(), std::runtime_error) << "not armed";
    EXPECT_THROW(activity->StopRecording(), std::runtime_error) << "not recording";
    activity->PrepareRecorder();
    activity->StartRecording();
    EXPECT_THROW(activity->StartRecording(), std::runtime_error) << "already recording";
}

TEST_F(Activity, RecordingFileNamesMustBePlainNames) {
    // The name becomes part of a path in the cache folder, so empty names, dot names, absolute
    // paths and separators are refused. The backslash counts as a separator even where the file
    // system would accept it in a name.
    for (const char* hostile : {"", ".", "..", "../Rec", "a/b", "/etc/passwd", "..\\Rec"})
        EXPECT_THROW(activity->SetFileName(hostile), std::invalid_argument) << hostile;
    // The caller gives the name without its extension: Take2 becomes Take2.mp4.
    activity->SetFileName("Take2");
    EXPECT_EQ(activity->RecordingFile(), app.App().Directories().Cache / "Take2.mp4");
}

TEST_F(Activity, APermissionRequestIsGrantedOnTheNextFrame) {
    int allowed = 0;
    activity->OnAllow.Add([&] { ++allowed; });
    EXPECT_TRUE(activity->HasPermission("android.permission.RECORD_AUDIO"));
    activity->RequestPermission("android.permission.WRITE_EXTERNAL_STORAGE");
    EXPECT_EQ(allowed, 0) << "the answer comes after the request has returned";
    // The first frame delivers the answer, and the three after it show that it is not delivered
    // again.
    app.Frames(1);
    EXPECT_EQ(allowed, 1);
    app.Frames(3);
    EXPECT_EQ(allowed, 1);
}

TEST_F(Activity, SavingWithoutARecordingThrowsAndSavesNothing) {
    EXPECT_THROW(activity->SaveClipToGallery(), std::runtime_error);
    const fs::path gallery = activity->GetGallery()->Folder();
    // Saving may or may not have created the folder. The existence test goes first because
    // is_empty throws on a path that is not there.
    EXPECT_TRUE(!fs::exists(gallery) || fs::is_empty(gallery));
}

TEST_F(Activity, ToastsCarryTheirText) {
    activity->ShowToast("Need microphone to record audio");
    EXPECT_EQ(toasts, std::vector<std::string>{"Need microphone to record audio"});
}

TEST_F(Activity, SharingCopiesTheFileRatherThanTheUrl) {
    // The offscreen driver needs no display. It must be chosen before the video subsystem starts,
    // and the final 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    activity->Share(ShareRequest{.Body = "body", .Url = "https://example.org/x", .FilePath = "/clips/Clip_1.mp4"});
    char* text = SDL_GetClipboardText();
    // Both a URL and a file path were given, and the path wins. The returned text belongs to the
    // caller and is released with SDL_free.
    EXPECT_STREQ(text, "/clips/Clip_1.mp4");
    SDL_free(text);
    EXPECT_EQ(toasts.size(), 1u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DesktopShell, FileUrlsEscapeWhatAUrlCannotHold) {
    EXPECT_EQ(runtime::device::FileUrl("/home/p/.local/share/ringside/DCIM/ZRB Clips"),
              "file:///home/p/.local/share/ringside/DCIM/ZRB%20Clips");
    // The percent sign must itself become %25, or a reader would take it for the start of an
    // escape; # and ? would otherwise begin a fragment or a query. Slashes stay as they are.
    EXPECT_EQ(runtime::device::FileUrl("/a/100%#?.mp4"), "file:///a/100%25%23%3F.mp4");
}

}  // namespace
