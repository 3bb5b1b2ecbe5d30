#pragma once
// The bridge to the app's own activity (runtime::device::DeviceActivity): the screen recorder,
// permissions, the gallery of saved clips, sharing and toasts. Its object is named
// "AndroidUtils" and survives scene changes; the activity's callbacks arrive on the main thread.
#include "game/platform/AndroidPermission.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime::device {
class DeviceActivity;
}

class AndroidUtils final : public runtime::Component {
public:
    static float SCREEN_WIDTH;                                           ///< px: the widest recording
    static constexpr std::string_view VIDEO_NAME = "Rec";               ///< the recorder's file, without ".mp4"
    static constexpr std::string_view GALLERY_PATH = "/../../../../DCIM/ZRB Clips";  ///< below the data directory
    static std::function<void()> onAllowCallback;
    static std::function<void()> onDenyCallback;
    static std::function<void()> onDenyAndNeverAskAgainCallback;
    static runtime::Ref<AndroidUtils> Instance;

    /// The recording's size and bit rate (px, px, bits/s) for a screen of `width` x `height` px.
    struct VideoSetup {
        int Width, Height, BitRate;
    };
    static VideoSetup ForScreen(int width, int height);
    /// Bits per second for a recording of `width` x `height` px: 16.8 bits per pixel per second.
    static int BitRateFor(int width, int height);

    // Recording cycle. Errors from the activity (std::exception) pass to the caller.
    void PrepareRecorder();
    void StartRecording();
    void StopRecording();
    /// Copies the finished recording into the gallery, once storage may be written.
    void SaveVideoToGallery();

    static bool IsPermitted(AndroidPermission permission);
    /// Replaces the pending request's callbacks (any may be empty) and asks the activity.
    static void RequestPermission(AndroidPermission permission, std::function<void()> onAllow,
                                  std::function<void()> onDeny, std::function<void()> onDenyAndNeverAskAgain);
    /// "android.permission." followed by the member name.
    static std::string GetPermissionStrr(AndroidPermission permission);
    static void RefreshGallery(const std::string& path);
    static void OpenGallery();
    static void ShowToast(const std::string& message);
    static void ShareAndroid(const std::string& body, const std::string& subject, const std::string& url,
                             const std::string& filePath, const std::string& mimeType, bool chooser,
                             const std::string& chooserText);
    static void ResetAllCallBacks();

    // Called by the activity.
    void VideoRecorderCallback(const std::string& message);
    void OnAllow();
    void OnDeny();
    void OnDenyAndNeverAskAgain();

    static constexpr std::string_view MicrophoneMessage = "Need microphone to record audio";
    static constexpr std::string_view StorageMessage = "Need WRITE_EXTERNAL_STORAGE to save video";
    static constexpr std::string_view SavedMessage = "Clip saved as ";
    /// SavedMessage, then where `clip` is as the player knows the gallery.
    static std::string SavedClipMessage(const std::filesystem::path& clip);
    static constexpr std::string_view HoldToRecordMessage = "Hold the button to record";

protected:
    void Start() override;
    void OnDestroy() override;

private:
    runtime::Routine _SaveVideoToGallery();
    void Arm();
    static void Answer(std::function<void()>& callback);
    runtime::Ref<runtime::device::DeviceActivity> androidRecorder;
    std::vector<std::pair<runtime::Event<>*, runtime::EventHandle>> _answers;
    runtime::EventHandle _messages = 0;
    bool _capturing = false;  ///< from a start until the clip is complete or lost
    bool _clipLost = false;   ///< the recording failed; a waiting save gives up
};
