// The end screen's "Save video": the round just played rendered by a second copy of the game
// while this one runs its frames, the video landing in the gallery.
#include "fixtures/ClipReader.h"
#include "fixtures/HeadlessApp.h"
#include "game/match/GameUI.h"
#include "game/replay/ReplayManager.h"
#include "game/replay/VideoExport.h"
#include "launch/GameProcess.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "scenes/Scenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;
using Assets::Scripts::VideoExport;
using runtime::device::DeviceActivity;
using ::testing::StartsWith;
namespace fs = std::filesystem;

namespace {

class SaveVideo : public ::testing::Test {
protected:
    SaveVideo() {
        launchtest::KeepGamesIn(app.Folder());
        Scenes::RegisterAll();
        runtime::SceneManager::LoadScene("Game");
        for (int i = 0; i < 1000 && !(GameUI::Instance && ReplayManager::Instance && DeviceActivity::Current()); ++i) app.Frames(1);
        DeviceActivity::Current()->OnToastRequested.Add([this](const std::string& t) { toasts.push_back(t); });
        exporter.Program = RINGSIDE_EXECUTABLE;
        runtime::Object& button = runtime::Object::Create("SaveVideo");
        button.AddComponent<runtime::ui::RectTransform>();
        label = &button.AddComponent<runtime::ui::Text>();
        label->SetText(std::string(VideoExport::ButtonLabel));
    }

    /// Runs frames, a little apart, until a toast comes or a minute has gone; returns the frames.
    long FramesUntilToast() {
        long frames = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (toasts.empty() && std::chrono::steady_clock::now() < limit) {
            app.Frames(1);
            ++frames;
            labels.push_back(label->GetText());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return frames;
    }

    fixtures::HeadlessApp app;
    VideoExport& exporter = VideoExport::Instance();
    runtime::ui::Text* label = nullptr;
    std::vector<std::string> toasts;
    std::vector<std::string> labels;
};

TEST_F(SaveVideo, TheRoundJustPlayedBecomesAClipInTheGalleryWhileTheGamePlaysOn) {
    app.Frames(80);  // a stretch of the round to save
    ASSERT_FALSE(ReplayManager::Instance->ActiveReplay.Empty());
    EXPECT_EQ(exporter.Start(label), "");
    EXPECT_TRUE(exporter.Running());
    const long frames = FramesUntilToast();

    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_THAT(toasts[0], StartsWith("Clip saved as /DCIM/ZRB Clips/Clip_"));
    EXPECT_GT(frames, 5) << "the game ran its frames while the video was made";
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const std::string& l) { return l.starts_with("Saving "); }));
    EXPECT_EQ(label->GetText(), VideoExport::ButtonLabel);
    const fs::path clip = DeviceActivity::Current()->GetGallery()->Folder() / fs::path(toasts[0]).filename();
    const auto info = fixtures::ProbeClip(clip);
    ASSERT_TRUE(info) << clip;
    EXPECT_EQ(info->codec, AV_CODEC_ID_H264);
    EXPECT_EQ(info->width, 720);  // the size a recorded clip has on this screen
    EXPECT_EQ(info->soundCodec, AV_CODEC_ID_AAC);
    EXPECT_FALSE(fs::exists(DeviceActivity::Current()->RecordingFile().parent_path() / "Render.mp4")) << "the render's own file is gone";
}

TEST_F(SaveVideo, WithNothingRecordedItSaysSoAndStartsNothing) {
    ReplayManager::Instance->ActiveReplay = {};
    EXPECT_THAT(exporter.Start(label), StartsWith("Video not saved: nothing has been recorded"));
    EXPECT_FALSE(exporter.Running());
    EXPECT_EQ(toasts.size(), 1u);
    EXPECT_EQ(label->GetText(), VideoExport::ButtonLabel);
}

TEST_F(SaveVideo, AGameThatEndsDuringTheRenderStopsItAndLeavesNoFile) {
    app.Frames(80);
    ASSERT_EQ(exporter.Start(label), "");
    const fs::path scratch = DeviceActivity::Current()->RecordingFile().parent_path();
    // The render writes into a hidden temporary beside its file until the video is complete.
    const auto writing = [&scratch] {
        for (const auto& entry : fs::directory_iterator(scratch))
            if (entry.path().filename().string().starts_with(".ringside-")) return true;
        return false;
    };
    // Once the render has begun writing, the game goes away.
    for (int i = 0; i < 6000 && !writing(); ++i) {
        app.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(writing());
    runtime::Object::Destroy(&exporter.GetObject());
    app.Frames(1);
    EXPECT_FALSE(writing());
    EXPECT_FALSE(fs::exists(scratch / "Render.mp4"));
    EXPECT_TRUE(toasts.empty());
}

}  // namespace
