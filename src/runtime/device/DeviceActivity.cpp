/*
 * Runs screen recording as a small state machine and answers the game through queued messages.
 * PrepareRecorder sets _arming, FinishArming turns that into _armed if the encoder exists,
 * StartRecording uses _armed up, and StopRecording ends the clip. Messages and permission answers
 * wait in _posted until Update drains it. Gallery, sharing and toast calls act at once and stay
 * outside that sequence.
 */
#include "runtime/device/DeviceActivity.h"

#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/device/ContainedPath.h"
#include "runtime/device/DesktopShell.h"
#include "runtime/device/Mp4VideoWriter.h"

#include <ctime>
#include <stdexcept>

namespace runtime::device {

namespace {
constexpr std::string_view kTag = "device";

// Deep enough that the gallery, four levels up, is still inside the user's data directory.
std::filesystem::path PersistentDirectoryBelow(const std::filesystem::path& userData) {
    // Four ".." steps from here lead back to userData, the root that the constructor checks the
    // gallery path against.
    return userData / "data" / "files" / "app" / "persistent";
}

bool PlainFileName(const std::string& name) {
    // The explicit length keeps the NUL in the search set, where a plain C string would end before
    // it. "clip.v2" passes and "a/b" does not.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}
}  // namespace

DeviceActivity* DeviceActivity::s_current = nullptr;

DeviceActivity::DeviceActivity(std::filesystem::path userData, std::filesystem::path scratch)
    : _userData(userData.empty() ? Application::Instance().DataDirectory() : std::move(userData)),
      _persistent(PersistentDirectoryBelow(_userData)),
      _scratch(scratch.empty() ? Application::Instance().Directories().Cache : std::move(scratch)) {
    _recorder.OnFinished.Add([this](const std::filesystem::path&) { PostMessage("stop_record"); });
    // A clip lost on the way (no room, no folder, encoder error) is a recorder error to the game.
    _recorder.OnFailed.Add([this](const std::string&) { PostMessage("init_record_error"); });
    // Gives StartRecording a valid target, Rec.mp4, even if the game never picks a name. The
    // scratch folder need not exist yet, since Awake creates it.
    SetFileName("Rec");
    // If the folder would fall outside the user data, _gallery stays empty: SaveToGallery then
    // throws and OpenGallery does nothing.
    if (const auto folder = ResolveInside(_userData, _persistent, GalleryPath)) _gallery.emplace(*folder);
}

DeviceActivity* DeviceActivity::Current() { return s_current; }

void DeviceActivity::Awake() {
    s_current = this;
    for (const std::filesystem::path& folder : {_persistent, _scratch}) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // A missing folder is logged and not thrown, so the rest of the activity still works.
        if (ec) Log::Error(kTag, "cannot create {}: {}; recordings will fail", folder.string(), ec.message());
    }
}

void DeviceActivity::OnDestroy() {
    CleanUpRecorder();
    if (s_current == this) s_current = nullptr;
}

void DeviceActivity::Update() {
    if (_arming && Mp4VideoWriter::Loaded()) FinishArming();
    if (_mix) _mix->Pump();
    // Polling comes before the queue is drained, so a message posted during the poll goes out in
    // this same Update.
    _recorder.Poll();
    std::vector<std::function<void()>> posted;
    // Swapping first lets a callback post more work without changing the list being walked; that
    // work waits for the next Update.
    posted.swap(_posted);
    for (const auto& callback : posted) Log::Guarded(kTag, callback);
}

void DeviceActivity::Post(std::function<void()> callback) { _posted.push_back(std::move(callback)); }

void DeviceActivity::PostMessage(std::string message) {
    Post([this, message = std::move(message)] { OnVideoRecorderMessage.Raise(message); });
}

void DeviceActivity::SetupVideo(int width, int height, int bitRate, int frameRate) {
    // StartRecording hands these values to the recorder, so they must be set before it is called.
    _format.Width = width;
    _format.Height = height;
    _format.BitRate = bitRate;
    _format.FramesPerSecond = frameRate;
}

void DeviceActivity::SetFileName(const std::string& baseName) {
    if (!PlainFileName(baseName)) throw std::invalid_argument("not a plain file name: " + baseName);
    const auto file = ResolveInside(_scratch, _scratch, baseName + ".mp4");
    if (!file) throw std::invalid_argument("the recording would leave its folder: " + baseName);
    _recordingFile = *file;
}

void DeviceActivity::PrepareRecorder() {
    if (_recorder.Recording()) return;
    std::error_code ec;
    // Clears a leftover clip of the same name. The error code is ignored, so a file that cannot be
    // deleted does not stop the preparation.
    std::filesystem::remove(_recordingFile, ec);
    // FFmpeg is opened off the frame; the answer comes from Update once it is.
    _armed = false;
    _arming = true;
    Mp4VideoWriter::LoadInBackground();
}

void DeviceActivity::FinishArming() {
    // Clearing the flag makes each preparation answer once, whether Update or an early
    // StartRecording gets here.
    _arming = false;
    _armed = Mp4VideoWriter::EncoderAvailable(_format.Encoder);
    PostMessage(_armed ? "init_record_success" : "init_record_error");
}

void DeviceActivity::StartRecording() {
    if (_arming) FinishArming();  // pressed before FFmpeg was open: wait for it
    // Tested ahead of _armed because a missing encoder also leaves _armed false, and this error
    // names the real cause.
    if (!Mp4VideoWriter::EncoderAvailable(_format.Encoder))
        throw std::runtime_error("no " + _format.Encoder + " encoder: screen recording is not available");
    if (!_armed) throw std::runtime_error("the recorder is not prepared");
    if (_recorder.Recording()) throw std::runtime_error("already recording");
    // A preparation is good for one start, so the next clip needs PrepareRecorder again.
    _armed = false;
    audio::AudioDevice* device = audio::AudioDevice::Exists() ? &audio::AudioDevice::Instance() : nullptr;
    const bool sound = device && device->HasMix();
    if (!sound) {
        // The static's initializer runs once per process, so the warning appears for the first
        // silent clip and is not repeated.
        static const bool told =
            (Log::Warn(kTag, "clips are recorded without sound: the audio device has no mix to hand out"), true);
        (void)told;
    }
    _recorder.SetFormat(sound ? MixCapture::SoundFormat(_format) : _format);
    _recorder.Start(_recordingFile, _format.Width, _format.Height);
    // The capture is attached once the recorder has started, and StopRecording removes it before
    // stopping the recorder.
    if (sound) _mix.emplace(*device, _recorder);
    PostMessage("start_record");
}

void DeviceActivity::StopRecording() {
    if (!_recorder.Recording()) throw std::runtime_error("not recording");
    _mix.reset();
    _recorder.Stop();
}

void DeviceActivity::CleanUpRecorder() {
    _mix.reset();
    // Goes to the recorder directly because StopRecording throws when nothing is recording.
    _recorder.Stop();
    // Dropping _arming also cancels a pending preparation, which then gets no success or error
    // message.
    _armed = _arming = false;
}

bool DeviceActivity::HasPermission(std::string_view) const { return true; }

void DeviceActivity::RequestPermission(std::string_view permission) {
    Log::Info(kTag, "{} granted: the desktop asks no one", permission);
    // Queued so that OnAllow is raised from Update, after this request has returned to its caller.
    Post([this] { OnAllow.Raise(); });
}

std::filesystem::path DeviceActivity::SaveToGallery(const std::filesystem::path& video) {
    if (!_gallery) throw std::runtime_error("there is no gallery folder inside " + _userData.string());
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const std::filesystem::path clip = _gallery->SaveClip(video, local);
    Log::Info(kTag, "saved the clip {}", clip.string());
    return clip;
}

void DeviceActivity::RefreshGallery(const std::filesystem::path&) {}

void DeviceActivity::OpenGallery() {
    if (!_gallery) return;
    const std::string url = FileUrl(_gallery->Folder());
    // A headless run (tests, servers) must not start the desktop's file manager.
    if (Application::Instance().Headless()) {
        Log::Info(kTag, "headless: not opening {}", url);
        return;
    }
    OpenUrl(url);
}

void DeviceActivity::Share(const ShareRequest& request) {
    // A file path wins over a URL and a URL over the body, so a request with both a URL and a body
    // copies just the URL.
    const std::string& shared = !request.FilePath.empty() ? request.FilePath : !request.Url.empty() ? request.Url : request.Body;
    if (CopyToClipboard(shared)) ShowToast("Copied to the clipboard: " + shared);
}

void DeviceActivity::ShowToast(const std::string& message) { OnToastRequested.RaiseGuarded(kTag, message); }

}  // namespace runtime::device
