/*
 * Records play through the device activity and moves finished clips into the gallery. Start wires
 * the activity's events to this object; a clip then goes through PrepareRecorder, StartRecording,
 * StopRecording and SaveVideoToGallery, whose routine waits for the file and finally prepares the
 * recorder for the next clip. Where a permission is missing, the work still to do is parked in
 * three static callbacks, and the player's answer runs one of them. There is a single set of
 * these, so a new request replaces whatever an earlier one left waiting.
 */
#include "game/platform/AndroidUtils.h"

#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/device/DeviceActivity.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/Screen.h"

#include <filesystem>
#include <stdexcept>

namespace {

constexpr std::string_view kTag = "platform";
constexpr int kFrameRate = 30;  // frames/s

// Each static operation reaches the activity afresh, as it may have been replaced.
runtime::device::DeviceActivity& Activity() {
    runtime::device::DeviceActivity* activity = runtime::device::DeviceActivity::Current();
    if (!activity) throw std::runtime_error("there is no device activity");
    return *activity;
}

}  // namespace

float AndroidUtils::SCREEN_WIDTH = 720;
std::function<void()> AndroidUtils::onAllowCallback;
std::function<void()> AndroidUtils::onDenyCallback;
std::function<void()> AndroidUtils::onDenyAndNeverAskAgainCallback;
runtime::Ref<AndroidUtils> AndroidUtils::Instance;

// Only a screen wider than SCREEN_WIDTH is scaled down, keeping its proportions: 1080 x 1920
// becomes 720 x 1280, since 720 * 1920 / 1080 = 1280, with a bit rate of 15482880. A narrower
// screen is recorded at its own size.
AndroidUtils::VideoSetup AndroidUtils::ForScreen(int width, int height) {
    VideoSetup setup{width, height, 0};
    if (SCREEN_WIDTH < static_cast<float>(width)) {
        setup.Width = static_cast<int>(SCREEN_WIDTH);
        setup.Height = static_cast<int>(SCREEN_WIDTH * static_cast<float>(height) / static_cast<float>(width));
    }
    setup.BitRate = BitRateFor(setup.Width, setup.Height);
    return setup;
}

// In single precision, as the activity is given it.
int AndroidUtils::BitRateFor(int width, int height) {
    return static_cast<int>(static_cast<float>(width) * static_cast<float>(height) / 100.0f * 240.0f * 7.0f);
}

void AndroidUtils::Start() {
    runtime::Object::DontDestroyOnLoad(GetObject());
    Instance = this;
    runtime::device::DeviceActivity& activity = Activity();
    androidRecorder = &activity;
    // The recording size is settled once, from the screen as it is now; later changes of the
    // screen are not followed.
    const VideoSetup setup = ForScreen(runtime::render::Screen::Width(), runtime::render::Screen::Height());
    activity.SetupVideo(setup.Width, setup.Height, setup.BitRate, kFrameRate);
    // The activity reports to this object: recorder messages and permission answers.
    _messages = activity.OnVideoRecorderMessage.Add([this](const std::string& m) { VideoRecorderCallback(m); });
    // Each event is kept beside its handle so that OnDestroy can undo all three in one loop.
    _answers = {{&activity.OnAllow, activity.OnAllow.Add([this] { OnAllow(); })},
                {&activity.OnDeny, activity.OnDeny.Add([this] { OnDeny(); })},
                {&activity.OnDenyAndNeverAskAgain, activity.OnDenyAndNeverAskAgain.Add([this] { OnDenyAndNeverAskAgain(); })}};
    if (auto* renderer = runtime::render::Renderer::Instance()) renderer->SetFrameSink(&activity.Frames());
}

void AndroidUtils::OnDestroy() {
    // The renderer must let go of the activity's frame sink even when the recorder reference is
    // already empty, so this comes before that test.
    if (auto* renderer = runtime::render::Renderer::Instance()) renderer->SetFrameSink(nullptr);
    if (androidRecorder) {
        // The handlers capture this object, so they have to be removed before it goes away.
        androidRecorder->OnVideoRecorderMessage.Remove(_messages);
        for (auto& [event, handle] : _answers) event->Remove(handle);
        androidRecorder->CleanUpRecorder();
    }
    // Another AndroidUtils may have put itself here in its Start; only this object's own entry is
    // cleared.
    if (Instance.Get() == this) Instance = nullptr;
}

// Also runs from permission callbacks, long after the request, so the recorder is tested here and
// not by the callers. The name is set before the recorder is prepared.
void AndroidUtils::Arm() {
    if (!androidRecorder) throw std::runtime_error("the recorder is gone");
    androidRecorder->SetFileName(std::string(VIDEO_NAME));
    androidRecorder->PrepareRecorder();
}

void AndroidUtils::PrepareRecorder() {
    if (IsPermitted(AndroidPermission::RECORD_AUDIO)) {
        Arm();
        return;
    }
    // RequestPermission overwrites all three callbacks, so the real ones are assigned after it and
    // must be in place before the answer comes.
    RequestPermission(AndroidPermission::RECORD_AUDIO, nullptr, nullptr, nullptr);
    // Either kind of refusal still arms the recorder, once the player has been told about the
    // microphone.
    const auto armAnyway = [this] {
        ShowToast(std::string(MicrophoneMessage));
        Arm();
    };
    onAllowCallback = [this] { Arm(); };
    onDenyCallback = armAnyway;
    onDenyAndNeverAskAgainCallback = armAnyway;
}

void AndroidUtils::StartRecording() {
    if (!androidRecorder) throw std::runtime_error("the recorder is gone");
    androidRecorder->StartRecording();
    // Reached only if the activity did not throw, so a failed start leaves both flags as they
    // were. Clearing _clipLost keeps an earlier failure from ending the save of this clip.
    _capturing = true;
    _clipLost = false;
}

void AndroidUtils::StopRecording() {
    if (!androidRecorder) throw std::runtime_error("the recorder is gone");
    // _capturing stays true here: the clip is still being finished, and an error before the
    // "stop_record" message counts as a lost clip.
    androidRecorder->StopRecording();
}

void AndroidUtils::SaveVideoToGallery() {
    if (IsPermitted(AndroidPermission::WRITE_EXTERNAL_STORAGE)) {
        StartRoutine(_SaveVideoToGallery());
        return;
    }
    RequestPermission(AndroidPermission::WRITE_EXTERNAL_STORAGE, nullptr, nullptr, nullptr);
    const auto refuse = [] { ShowToast(std::string(StorageMessage)); };
    // Set after the request for the same reason as in PrepareRecorder. The save begins only when
    // the permission is granted.
    onAllowCallback = [this] { StartRoutine(_SaveVideoToGallery()); };
    onDenyCallback = refuse;
    onDenyAndNeverAskAgainCallback = refuse;
}

runtime::Routine AndroidUtils::_SaveVideoToGallery() {
    co_await runtime::NextFrame{};
    // The recorder can go away during any wait, so it is tested again after each frame before it
    // is used.
    if (!androidRecorder) co_return;
    // The recorder moves a clip to its name only once complete, so its appearance is the signal.
    while (!std::filesystem::exists(androidRecorder->RecordingFile())) {
        // Set by VideoRecorderCallback. Without this way out the loop would wait for a file that
        // never appears; the flag is used up here so that the next save starts clean.
        if (_clipLost) {
            _clipLost = false;
            PrepareRecorder();
            co_return;
        }
        co_await runtime::NextFrame{};
        if (!androidRecorder) co_return;
    }
    std::filesystem::path clip;
    // An exception from the save ends here instead of reaching a caller: it is logged, the player
    // sees a toast, and the recorder is armed for another try.
    try {
        clip = androidRecorder->SaveClipToGallery();
    } catch (const std::exception& e) {
        runtime::Log::Error(kTag, "the clip was not saved: {}", e.what());
        ShowToast(std::string(HoldToRecordMessage));
        PrepareRecorder();
        co_return;
    }
    ShowToast(SavedClipMessage(clip));
    co_await runtime::NextFrame{};
    RefreshGallery(clip.string());
    OpenGallery();
    // Waits in real time, so a paused game does not hold up the arming of the recorder.
    co_await runtime::WaitForSecondsRealtime{1};
    PrepareRecorder();
}

std::string AndroidUtils::SavedClipMessage(const std::filesystem::path& clip) {
    // Only the file name comes from the path, the folder is fixed text: a clip ending in "Rec.mp4"
    // gives "Clip saved as /DCIM/ZRB Clips/Rec.mp4".
    return std::string(SavedMessage) + "/DCIM/ZRB Clips/" + clip.filename().string();
}

void AndroidUtils::VideoRecorderCallback(const std::string& message) {
    if (message == "stop_record") _capturing = false;
    // A clip lost while recording or finishing: the player hears of it, and a save waiting for
    // the file gives up and arms the recorder again.
    if (message == "init_record_error" && _capturing) {
        _capturing = false;
        _clipLost = true;
        ShowToast(std::string(HoldToRecordMessage));
    }
}

bool AndroidUtils::IsPermitted(AndroidPermission permission) { return Activity().HasPermission(GetPermissionStrr(permission)); }

void AndroidUtils::RequestPermission(AndroidPermission permission, std::function<void()> onAllow, std::function<void()> onDeny,
                                     std::function<void()> onDenyAndNeverAskAgain) {
    // Stored before the activity is asked, so that even an immediate answer finds them.
    onAllowCallback = std::move(onAllow);
    onDenyCallback = std::move(onDeny);
    onDenyAndNeverAskAgainCallback = std::move(onDenyAndNeverAskAgain);
    Activity().RequestPermission(GetPermissionStrr(permission));
}

std::string AndroidUtils::GetPermissionStrr(AndroidPermission permission) {
    return "android.permission." + std::string(MemberName(permission));
}

void AndroidUtils::RefreshGallery(const std::string& path) { Activity().RefreshGallery(path); }

void AndroidUtils::OpenGallery() { Activity().OpenGallery(); }

void AndroidUtils::ShowToast(const std::string& message) { Activity().ShowToast(message); }

void AndroidUtils::ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                                const std::string& filePath, const std::string& mimeType, bool chooser,
                                const std::string& chooserText) {
    Activity().Share({.Body = body, .Subject = subject, .Url = url, .FilePath = filePath, .MimeType = mimeType,
                      .Chooser = chooser, .ChooserText = chooserText});
}

void AndroidUtils::ResetAllCallBacks() {
    onAllowCallback = nullptr;
    onDenyCallback = nullptr;
    onDenyAndNeverAskAgainCallback = nullptr;
}

// The answer's callback runs after all three are cleared, so that it may ask again.
void AndroidUtils::Answer(std::function<void()>& callback) {
    // The parameter refers to one of the three static callbacks, so it must be moved out before
    // ResetAllCallBacks empties it.
    std::function<void()> chosen = std::move(callback);
    ResetAllCallBacks();
    if (chosen) chosen();
}

void AndroidUtils::OnAllow() { Answer(onAllowCallback); }
void AndroidUtils::OnDeny() { Answer(onDenyCallback); }
void AndroidUtils::OnDenyAndNeverAskAgain() { Answer(onDenyAndNeverAskAgainCallback); }
