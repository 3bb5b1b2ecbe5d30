#pragma once
// What the end screen's "Save replay" button does: the round's recording goes into the replays
// folder of the user's data directory, named by date and time, and a toast tells the player
// where it went, or why it did not. No failure escapes.
#include <string>
#include <string_view>

namespace Assets::Scripts {

class SaveReplayButton {
public:
    /// Saves the replay manager's recording; returns the message shown.
    static std::string OnClick();

    static constexpr std::string_view SavedMessage = "Replay saved as ";
    static constexpr std::string_view FailedMessage = "Replay not saved: ";
};

}  // namespace Assets::Scripts
