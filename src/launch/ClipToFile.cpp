/*
 * Steps the application itself, frame by frame: until the platform bridge exists, through the
 * recording, then until the clip shows up on disk. The recorder's error message sets a flag
 * through an event handler, which cuts the last wait short. The clip is copied to the caller's
 * path only if that flag is still clear when the wait ends.
 */
#include "launch/ClipToFile.h"

#include "game/platform/AndroidUtils.h"
#include "runtime/app/Application.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/storage/AtomicFile.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

constexpr float kVideoFrame = 1.0f / 30.0f;  // s
constexpr int kBridgeFrames = 120;           // frames the scene may take to bring the bridge up
constexpr auto kFinishLimit = std::chrono::seconds(60);

}  // namespace

void RecordClipToFile(runtime::Application& app, const std::filesystem::path& file, long frames) {
    // Stops at the first frame that brings the bridge up; 120 frames of 1/30 s give it at most 4 s
    // of frame time.
    for (int i = 0; i < kBridgeFrames && !AndroidUtils::Instance; ++i) app.Frame(kVideoFrame);
    if (!AndroidUtils::Instance) throw std::runtime_error("the platform bridge did not come up");
    AndroidUtils& bridge = *AndroidUtils::Instance;
    runtime::device::DeviceActivity& activity = *runtime::device::DeviceActivity::Current();

    bool lost = false;
    const runtime::EventHandle watch =
        activity.OnVideoRecorderMessage.Add([&](const std::string& m) { lost = lost || m == "init_record_error"; });
    // The handler writes to the local flag by reference, so it must be removed on every way out,
    // the throws below included.
    struct Unwatch {
        runtime::device::DeviceActivity& activity;
        runtime::EventHandle handle;
        ~Unwatch() { activity.OnVideoRecorderMessage.Remove(handle); }
    } unwatch{activity, watch};

    bridge.PrepareRecorder();
    app.Frame(kVideoFrame);
    bridge.StartRecording();
    // One frame more than asked: each frame's pixels reach the recorder a frame later.
    app.RunFrames(frames + 1, kVideoFrame);
    bridge.StopRecording();
    // The limit is real time, while each pass below still advances the application by 1/30 s.
    const auto limit = std::chrono::steady_clock::now() + kFinishLimit;
    while (!lost && !std::filesystem::exists(activity.RecordingFile())) {
        if (std::chrono::steady_clock::now() > limit) throw std::runtime_error("the recorder did not finish the clip");
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app.Frame(kVideoFrame);
    }
    if (lost) throw std::runtime_error("the recording failed (see the log)");
    runtime::storage::AtomicFile copy(file.parent_path());
    copy.WriteFrom(activity.RecordingFile());
    copy.CommitAs(file);
}
