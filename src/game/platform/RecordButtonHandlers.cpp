/*
 * Forwards the record button's press and release to the AndroidUtils bridge and turns a
 * std::exception from it into a log line and a message. Both handlers reach the bridge through an
 * accessor that throws when there is none, so a missing bridge takes the same path as a failed
 * recording. The RecordingSupported flag links them: a failed press clears it, which keeps the
 * release that follows from showing a second message.
 */
#include "game/platform/RecordButtonHandlers.h"

#include "game/match/model/MatchState.h"
#include "game/platform/AndroidUtils.h"
#include "runtime/core/Log.h"
#include "runtime/ui/CanvasGroup.h"

#include <stdexcept>

namespace Assets::Scripts {

namespace {

constexpr std::string_view kTag = "record";

AndroidUtils& Bridge() {
    if (!AndroidUtils::Instance) throw std::runtime_error("there is no platform bridge");
    return *AndroidUtils::Instance;
}

// A toast is best effort: with no activity there is no one to show it.
void TryToast(std::string_view message) {
    runtime::Log::Guarded(kTag, [&] { AndroidUtils::ShowToast(std::string(message)); });
}

}  // namespace

void RecordButtonHandlers::OnRecordPressed(runtime::ui::CanvasGroup* replayScreen) {
    try {
        Bridge().StartRecording();
        // Reached only when StartRecording did not throw, so a failed start leaves the overlay
        // visible.
        if (replayScreen) replayScreen->Alpha = 0;
    } catch (const std::exception& e) {
        runtime::Log::Warn(kTag, "recording did not start: {}", e.what());
        MatchState::Current.RecordingSupported = false;
        TryToast(NotSupportedMessage);
    }
}

void RecordButtonHandlers::OnRecordReleased(runtime::ui::CanvasGroup* replayScreen) {
    try {
        Bridge().StopRecording();
        Bridge().SaveVideoToGallery();
    } catch (const std::exception& e) {
        runtime::Log::Warn(kTag, "recording did not stop: {}", e.what());
        // Guarded separately, because re-arming can fail too, for instance when Bridge() throws
        // again.
        runtime::Log::Guarded(kTag, [] { Bridge().PrepareRecorder(); });
        if (MatchState::Current.RecordingSupported) TryToast(AndroidUtils::HoldToRecordMessage);
    }
    if (replayScreen) replayScreen->Alpha = 1;
}

void RecordButtonHandlers::PrepareForReplay() {
    if (AndroidUtils::Instance) AndroidUtils::Instance->PrepareRecorder();
}

}  // namespace Assets::Scripts
