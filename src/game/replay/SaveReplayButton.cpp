/*
 * Turns a click into one SaveRound call and one message, built from the returned path or the
 * exception's text; the log, the toast and the caller receive the same string.
 */
#include "game/replay/SaveReplayButton.h"

#include "game/platform/AndroidUtils.h"
#include "game/replay/ReplayManager.h"
#include "runtime/core/Log.h"

#include <exception>
#include <stdexcept>

namespace Assets::Scripts {

std::string SaveReplayButton::OnClick() {
    std::string message;
    try {
        // Thrown inside the try, so a missing manager ends in the same failure message as a failed
        // write.
        if (!ReplayManager::Instance) throw std::runtime_error("there is no replay in this scene");
        message = std::string(SavedMessage) + ReplayManager::Instance->SaveRound().string();
        runtime::Log::Info("replay", "{}", message);
    } catch (const std::exception& e) {
        message = std::string(FailedMessage) + e.what();
        runtime::Log::Warn("replay", "{}", message);
    }
    // Best effort: without the activity there is no one to show it to.
    runtime::Log::Guarded("replay", [&] { AndroidUtils::ShowToast(message); });
    return message;
}

}  // namespace Assets::Scripts
