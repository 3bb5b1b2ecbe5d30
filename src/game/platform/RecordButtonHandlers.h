#pragma once
// What the match's hold-to-record button does: entry 0 (pressed) starts the screen recording
// with the replay overlay hidden from the clip, entry 1 (released) stops it and saves the clip.
// Neither lets a failure escape: they mark recording unsupported or re-arm, and tell the player.
namespace runtime::ui {
class CanvasGroup;
}

namespace Assets::Scripts {

class RecordButtonHandlers {
public:
    /// Starts recording and hides `replayScreen` (may be null); on failure sets
    /// GameUI::RecordingSupported false and shows NotSupportedMessage.
    static void OnRecordPressed(runtime::ui::CanvasGroup* replayScreen);
    /// Stops and saves; on failure re-arms and, while recording is supported, shows
    /// HoldToRecordMessage. `replayScreen` is shown again in every case.
    static void OnRecordReleased(runtime::ui::CanvasGroup* replayScreen);

    /// Arms the recorder so that the replay can be recorded (on entering it); without a bridge
    /// (headless matches) nothing happens. Errors from the activity pass to the caller.
    static void PrepareForReplay();

    static constexpr const char* NotSupportedMessage = "Screen recording is not supported on this device";
};

}  // namespace Assets::Scripts
