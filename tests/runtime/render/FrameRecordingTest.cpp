// Frames of the window reaching the screen recorder: the renderer's read-back on its own, and a
// running match recorded end to end into an MP4 file that FFmpeg reads back.
#include "fixtures/ClipReader.h"
#include "launch/ClipToFile.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Component.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/device/FrameSink.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/WindowedApp.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

using namespace runtime;
using namespace runtime::render;
namespace fs = std::filesystem;

namespace {

struct SeenFrame {
    int width, height;  // px
    double timestamp;   // s
    std::vector<std::uint8_t> rgba;
};

class CollectingSink final : public device::FrameSink {
public:
    bool WantsFrames() const override { return Wanted; }
    void SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) override {
        Frames.push_back({width, height, timestamp, std::vector<std::uint8_t>(rgba, rgba + std::size_t(width) * height * 4)});
    }
    bool Wanted = true;
    std::vector<SeenFrame> Frames;
};

// A black screen with a band of `color` over the share of it between the anchors; returns the band.
Object& BandOnBlack(Vector2 anchorMin, Vector2 anchorMax, Color color) {
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.ClearFlags = CameraClearFlags::SolidColor;
    camera.BackgroundColor = {0, 0, 0, 1};
    Object& hud = Object::Create("Hud");
    hud.AddComponent<ui::RectTransform>();
    hud.AddComponent<ui::Canvas>();
    Object& band = Object::Create("Band", &hud.GetTransform());
    band.AddComponent<ui::RectTransform>().Place(anchorMin, anchorMax, {0, 0}, {0, 0});
    band.AddComponent<ui::Image>().SetColor(color);
    return band;
}

TEST(FrameReadback, HandsOverEveryFrameTopRowFirstAFrameLater) {
    std::unique_ptr<fixtures::WindowedApp> app;
    OPEN_WINDOW_OR_SKIP(app, 320, 180);
    BandOnBlack({0, 0.75f}, {1, 1}, {1, 0, 0, 1});  // red over the top quarter tells up from down

    CollectingSink sink;
    Renderer::Instance()->SetFrameSink(&sink);
    app->Frames(10, 0.1f);
    sink.Wanted = false;
    app->Frames(3, 0.1f);
    Renderer::Instance()->SetFrameSink(nullptr);

    // Ten frames drawn while wanted; at most the last two were still in flight when it stopped.
    ASSERT_GE(sink.Frames.size(), 8u);
    ASSERT_LE(sink.Frames.size(), 10u);
    for (std::size_t i = 1; i < sink.Frames.size(); ++i)
        EXPECT_NEAR(sink.Frames[i].timestamp - sink.Frames[i - 1].timestamp, 0.1, 1e-6);
    const SeenFrame& f = sink.Frames.back();
    ASSERT_EQ(f.width, 320);
    ASSERT_EQ(f.height, 180);
    const auto red = [&](int y) { return f.rgba[(std::size_t(y) * 320 + 160) * 4]; };
    EXPECT_GT(red(10), 200);       // near the top
    EXPECT_LT(red(180 - 10), 50);  // near the bottom
}

TEST(ScreenRecording, TwoSecondsOfAMatchBecomeAnH264Clip) {
    std::unique_ptr<fixtures::WindowedApp> app;
    OPEN_WINDOW_OR_SKIP(app, 320, 180);
    Scenes::RegisterAll({.BotVsBot = true});
    SceneManager::LoadScene("Game");
    const fs::path file = fs::temp_directory_path() / ("ringside-clip-" + std::to_string(getpid()) + ".mp4");
    RecordClipToFile(app->App(), file, 60);

    const std::optional<fixtures::ClipInfo> clip = fixtures::ProbeClip(file);
    fs::remove(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->codec, AV_CODEC_ID_H264);
    // A screen narrower than the widest recording is recorded at its own size.
    EXPECT_EQ(clip->width, 320);
    EXPECT_EQ(clip->height, 180);
    EXPECT_NEAR(clip->duration, 2.0, 0.4);
    EXPECT_NEAR(clip->frames, 60, 2);
    // The round's own sound (its music at least) is in the clip, as long as the picture.
    EXPECT_EQ(clip->soundCodec, AV_CODEC_ID_AAC);
    EXPECT_NEAR(clip->soundDuration, clip->videoDuration, 1 / 30.0);
}

// Turns the screen white and plays a click in the same frame, as a punch lands and sounds.
class FlashAndClick final : public Component {
public:
    int FramesLeft = 0;
    Object* Flash = nullptr;
    audio::AudioSource* Speaker = nullptr;

protected:
    void Update() override {
        if (--FramesLeft != 0) return;
        Flash->SetActive(true);
        Speaker->Play();
    }
};

// In the clip the click must be heard within one video frame of the first white frame, whether
// the game frame it came in is kept for the clip or dropped (the game draws twice per video frame).
TEST(ScreenRecording, AClickIsHeardWithinAFrameOfWhereItIsSeen) {
    for (const int framesBefore : {37, 38}) {
        std::unique_ptr<fixtures::WindowedApp> app;
        OPEN_WINDOW_OR_SKIP(app, 160, 90);
        Object& flash = BandOnBlack({0, 0}, {1, 1}, {1, 1, 1, 1});
        flash.SetActive(false);
        std::vector<std::int16_t> click(110, 30000);  // 5 ms at the mix's rate
        auto& speaker = Object::Create("Speaker").AddComponent<audio::AudioSource>();
        speaker.SetClip(std::make_shared<audio::AudioClip>("click", std::move(click), audio::MixFrequency));
        auto& activity = Object::Create("Activity").AddComponent<device::DeviceActivity>();
        Renderer::Instance()->SetFrameSink(&activity.Frames());
        ASSERT_TRUE(audio::AudioDevice::Instance().HasMix()) << "the speakers' loopback copy did not open";

        constexpr float frame = 1.0f / 60;  // s
        activity.SetupVideo(160, 90, 500'000, 30);
        activity.PrepareRecorder();
        app->Frames(1, frame);
        activity.StartRecording();
        auto& cue = Object::Create("Cue").AddComponent<FlashAndClick>();
        cue.FramesLeft = framesBefore;
        cue.Flash = &flash;
        cue.Speaker = &speaker;
        app->Frames(framesBefore + 40, frame);
        activity.StopRecording();
        for (int i = 0; i < 600 && !fs::exists(activity.RecordingFile()); ++i) app->Frames(1, frame);
        Renderer::Instance()->SetFrameSink(nullptr);

        const fs::path file = activity.RecordingFile();
        ASSERT_TRUE(fs::exists(file)) << framesBefore;
        const std::vector<double> brightness = fixtures::FrameBrightness(file);
        const auto white = std::find_if(brightness.begin(), brightness.end(), [](double b) { return b > 128; });
        ASSERT_NE(white, brightness.end()) << framesBefore;
        const double seen = double(white - brightness.begin()) / 30;  // s into the clip
        const std::optional<long> loud = fixtures::FirstLoud(fixtures::DecodeSound(file), 0.3f);
        ASSERT_TRUE(loud) << framesBefore;
        const double heard = double(*loud) / audio::MixFrequency;
        ::testing::Test::RecordProperty("picture_after_click_ms_" + std::to_string(framesBefore),
                                        std::to_string((seen - heard) * 1000));
        EXPECT_NEAR(heard, seen, 1 / 30.0) << framesBefore;
    }
}

}  // namespace
