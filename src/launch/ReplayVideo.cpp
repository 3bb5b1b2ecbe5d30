#include "launch/ReplayVideo.h"

#include "game/frame/Clock.h"
#include "game/match/GameUI.h"
#include "game/platform/AndroidUtils.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "game/match/ReplayOpener.h"
#include "game/settings/SettingsManager.h"
#include "runtime/app/Application.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/device/FrameSink.h"
#include "runtime/device/MixCapture.h"
#include "runtime/device/VideoRecorder.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

namespace Scenes {

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;
using runtime::device::VideoRecorder;

namespace {

constexpr std::string_view kTag = "video";
constexpr long BootstrapFrames = 1000;  // far more than the match scene needs to come up

// Passes on the first `limit` frames only: one frame more is drawn than the video holds, so that
// the sound under the last frame is mixed too.
class FirstFrames final : public runtime::device::FrameSink {
public:
    FirstFrames(FrameSink& sink, long limit) : _sink(sink), _limit(limit) {}
    bool WantsFrames() const override { return _sink.WantsFrames(); }
    bool WantsEveryFrame() const override { return true; }
    void SubmitFrame(const std::uint8_t* rgba, int width, int height, double timestamp) override {
        if (_passed >= _limit) return;
        ++_passed;
        _sink.SubmitFrame(rgba, width, height, timestamp);
    }

private:
    FrameSink& _sink;
    long _limit;
    long _passed = 0;
};

// The renderer must not hold on to a sink that is going away.
struct SinkInstalled {
    explicit SinkInstalled(runtime::device::FrameSink& sink) { runtime::render::Renderer::Instance()->SetFrameSink(&sink); }
    ~SinkInstalled() { runtime::render::Renderer::Instance()->SetFrameSink(nullptr); }
    SinkInstalled(const SinkInstalled&) = delete;
    SinkInstalled& operator=(const SinkInstalled&) = delete;
};

// Brings the match scene up far enough to show a replay: its replay manager and match
// controller, the platform bridge (which would take the renderer's frames if it came later), a
// clock that runs (so the next frame shows the replay's first) and the loading text gone.
void BringUpMatch(runtime::Application& app, float frameTime) {
    runtime::SceneManager::LoadScene("Game");
    using Ragdolls::Engine::Clock;
    const auto up = [] {
        const bool loading = GameUI::Instance && GameUI::Instance->LoadingText && GameUI::Instance->LoadingText->GetObject().ActiveSelf();
        return ReplayManager::Instance && GameUI::Instance && !loading && AndroidUtils::Instance && Clock::RunUpdate &&
               Clock::_instance && Clock::_instance->Ready;
    };
    // No one sees these frames: they are not drawn.
    for (long i = 0; i < BootstrapFrames && !up() && !app.QuitRequested(); ++i) app.Frame(frameTime, false);
    if (!up()) throw std::runtime_error("the match scene did not come up");
}

// Playback at the pace the round was recorded: a second of the round in a second of video,
// whatever the game speed it was played at, with the match's own display but not the replay
// screen's controls, as in a clip recorded from the replay screen.
void WatchAsAClip(ReplayManager& manager, GameUI& game) {
    manager.LoopReplay = false;
    const float gameSpeed = Assets::Scripts::SettingsManager::Current.GameSpeed;
    manager.PlaybackSpeed = gameSpeed > 0 ? 1 / gameSpeed : 1;
    if (game.ReplayScreen) game.ReplayScreen->GetObject().SetActive(false);
}

runtime::device::VideoFormat FormatFor(int width, int height, int framesPerSecond, bool sound) {
    runtime::device::VideoFormat format;
    format.Width = width;
    format.Height = height;
    format.FramesPerSecond = framesPerSecond;
    format.BitRate = AndroidUtils::BitRateFor(width, height);
    return sound ? runtime::device::MixCapture::SoundFormat(format) : format;
}

}  // namespace

ReplayVideoReport RenderReplayVideo(runtime::Application& app, Assets::Scripts::Replay replay,
                                    const ReplayVideoOptions& options) {
    if (replay.Empty()) throw Assets::Scripts::ReplayFileError("the replay holds no frames to show");
    const int fps = options.FramesPerSecond;
    const float frameTime = 1.0f / static_cast<float>(fps);
    const long total = std::max(1L, std::lround(replay.Duration(runtime::Time::FixedDeltaTime()) * fps));
    BringUpMatch(app, frameTime);
    Assets::Scripts::ReplayOpener::Show(std::move(replay));
    WatchAsAClip(*ReplayManager::Instance, *GameUI::Instance);

    ReplayVideoReport report{.Frames = total, .Width = runtime::render::Screen::Width() / 2 * 2,
                             .Height = runtime::render::Screen::Height() / 2 * 2};
    runtime::audio::AudioDevice& device = runtime::audio::AudioDevice::Instance();
    report.Sound = device.HasMix();
    if (!report.Sound) runtime::Log::Warn(kTag, "the video has no sound: the audio device '{}' has no mix", device.Name());
    VideoRecorder recorder(FormatFor(report.Width, report.Height, fps, report.Sound), 6, VideoRecorder::Pacing::Offline);
    std::optional<std::string> failure;
    recorder.OnFailed.Add([&failure](const std::string& why) { failure = why; });
    recorder.Start(options.File, report.Width, report.Height);
    FirstFrames frames(recorder, total);
    {
        const SinkInstalled installed(frames);
        std::optional<runtime::device::MixCapture> mix;
        if (report.Sound) mix.emplace(device, recorder);
        for (long i = 0; i <= total; ++i) {
            if (app.QuitRequested()) throw std::runtime_error("the render was stopped before its end");
            app.Frame(frameTime);
            if (mix) mix->Pump();
            recorder.Poll();
            if (failure) throw std::runtime_error(*failure);
            if (options.Progress && i < total) options.Progress(i + 1, total);
        }
        runtime::render::Renderer::Instance()->FlushFrames();
    }
    recorder.Stop();
    recorder.WaitUntilIdle();
    recorder.Poll();
    if (failure) throw std::runtime_error(*failure);
    return report;
}

}  // namespace Scenes
