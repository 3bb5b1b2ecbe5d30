#pragma once
// The desktop stand-in for the phone app's own activity: screen recorder, permissions, gallery,
// sharing and toasts, with the methods and callbacks the platform bridge expects. Callbacks run
// on the main thread from this component's Update, after the call that caused them has returned.
//
// Files, under the user's data directory U and the scratch folder S (the user's cache):
//   U/data/files/app/persistent/         the app's persistent data directory P
//   P/../../../../DCIM/ZRB Clips/  =  U/DCIM/ZRB Clips/   the gallery of saved clips
//   S/Rec.mp4                            the recorder's output (complete clips only)
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/device/Gallery.h"
#include "runtime/device/MixCapture.h"
#include "runtime/device/ShareRequest.h"
#include "runtime/device/VideoRecorder.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::device {

class DeviceActivity final : public Component {
public:
    /// The gallery and the persistent files go under `userData`, the recording into `scratch`;
    /// empty for the application's data and cache directories.
    explicit DeviceActivity(std::filesystem::path userData = {}, std::filesystem::path scratch = {});
    /// The live activity, or null.
    static DeviceActivity* Current();

    static constexpr std::string_view GalleryPath = "/../../../../DCIM/ZRB Clips";  ///< below P

    // Recorder: configure, arm, record. Errors are std::runtime_error.
    void SetupVideo(int width, int height, int bitRate, int frameRate);  ///< pixels, bits/s, frames/s
    void SetFileName(const std::string& baseName);  ///< a plain file name; ".mp4" is added
    void PrepareRecorder();                          ///< arms (answered later); removes the last recording
    /// Records the screen and, where the audio device hands out its mix, the game's sound.
    /// Throws when not armed or no encoder exists.
    void StartRecording();
    void StopRecording();                            ///< throws when not recording; the file follows
    void CleanUpRecorder();                          ///< ends any recording and disarms
    FrameSink& Frames() { return _recorder; }        ///< where the renderer sends frames
    long DroppedFrames() const { return _recorder.DroppedFrames(); }

    // Permissions: the desktop holds every one, and answers a request with OnAllow.
    bool HasPermission(std::string_view permission) const;
    void RequestPermission(std::string_view permission);

    // Files and gallery.
    const std::filesystem::path& PersistentDataPath() const { return _persistent; }
    const std::filesystem::path& RecordingFile() const { return _recordingFile; }
    /// The gallery folder, or none when it would leave the user's data directory.
    const std::optional<Gallery>& GetGallery() const { return _gallery; }
    /// Copies the recording into the gallery as a new clip; returns its path. Throws.
    std::filesystem::path SaveClipToGallery() { return SaveToGallery(_recordingFile); }
    /// Copies `video` into the gallery as a new clip, named by the time now; returns its path.
    /// Throws std::runtime_error.
    std::filesystem::path SaveToGallery(const std::filesystem::path& video);
    void RefreshGallery(const std::filesystem::path& file);  ///< the desktop indexes nothing
    void OpenGallery();                                      ///< the folder in the file manager
    void Share(const ShareRequest& request);                 ///< copies the file path (or URL) to the clipboard
    void ShowToast(const std::string& message);              ///< raises OnToastRequested

    /// "init_record_error" (no encoder when arming, or the clip was lost while recording or
    /// finishing), "init_record_success", "start_record", "stop_record" (the clip is complete).
    Event<const std::string&> OnVideoRecorderMessage;
    Event<> OnAllow;
    Event<> OnDeny;
    Event<> OnDenyAndNeverAskAgain;
    Event<const std::string&> OnToastRequested;  ///< the text of a short toast

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Post(std::function<void()> callback);
    void PostMessage(std::string message);
    void FinishArming();

    std::filesystem::path _userData;
    std::filesystem::path _persistent;
    std::filesystem::path _scratch;
    std::filesystem::path _recordingFile;
    std::optional<Gallery> _gallery;
    VideoRecorder _recorder;
    std::optional<MixCapture> _mix;  ///< while a recording takes the game's sound
    VideoFormat _format;
    bool _armed = false;
    bool _arming = false;  ///< armed once FFmpeg is open
    std::vector<std::function<void()>> _posted;
    static DeviceActivity* s_current;
};

}  // namespace runtime::device
