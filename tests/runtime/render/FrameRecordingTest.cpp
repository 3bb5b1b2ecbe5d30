// Frames of the window reaching the screen recorder: the renderer's read-back on its own, and a
// running match recorded end to end into an MP4 file that FFmpeg reads back.
#include "game/platform/ClipToFile.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/device/FrameSink.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/WindowedApp.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "scenes/Scenes.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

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

TEST(FrameReadback, HandsOverEveryFrameTopRowFirstAFrameLater) {
    std::unique_ptr<fixtures::WindowedApp> app;
    OPEN_WINDOW_OR_SKIP(app, 320, 180);
    auto& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.ClearFlags = CameraClearFlags::SolidColor;
    camera.BackgroundColor = {0, 0, 0, 1};
    // A red band over the top quarter of the screen tells up from down.
    Object& hud = Object::Create("Hud");
    hud.AddComponent<ui::RectTransform>();
    hud.AddComponent<ui::Canvas>();
    Object& band = Object::Create("Band", &hud.GetTransform());
    band.AddComponent<ui::RectTransform>().Place({0, 0.75f}, {1, 1}, {0, 0}, {0, 0});
    band.AddComponent<ui::Image>().SetColor({1, 0, 0, 1});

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

struct ClipInfo {
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;  // px
    double duration = 0;        // s
    long frames = 0;
};

std::optional<ClipInfo> ReadClip(const fs::path& file) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return std::nullopt;
    std::optional<ClipInfo> info;
    const int index = avformat_find_stream_info(format, nullptr) >= 0
                          ? av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0) : -1;
    if (index >= 0) {
        const AVCodecParameters& p = *format->streams[index]->codecpar;
        info = ClipInfo{p.codec_id, p.width, p.height, double(format->duration) / AV_TIME_BASE,
                        long(format->streams[index]->nb_frames)};
    }
    avformat_close_input(&format);
    return info;
}

TEST(ScreenRecording, TwoSecondsOfAMatchBecomeAnH264Clip) {
    std::unique_ptr<fixtures::WindowedApp> app;
    OPEN_WINDOW_OR_SKIP(app, 320, 180);
    Scenes::RegisterAll({.BotVsBot = true});
    SceneManager::LoadScene("Game");
    const fs::path file = fs::temp_directory_path() / ("ringside-clip-" + std::to_string(getpid()) + ".mp4");
    RecordClipToFile(app->App(), file, 60);

    const std::optional<ClipInfo> clip = ReadClip(file);
    fs::remove(file);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->codec, AV_CODEC_ID_H264);
    // A screen narrower than the widest recording is recorded at its own size.
    EXPECT_EQ(clip->width, 320);
    EXPECT_EQ(clip->height, 180);
    EXPECT_NEAR(clip->duration, 2.0, 0.4);
    EXPECT_NEAR(clip->frames, 60, 2);
}

}  // namespace
