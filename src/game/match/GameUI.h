#pragma once
// The match controller. Every round is a fresh load of "Game", so what must outlive a round,
// or be read before a controller exists, lives in the static match state below.
#include "runtime/core/Component.h"

#include <cstdint>
#include <map>
#include <string>

namespace Assets::Scripts {

class GameUI : public runtime::Component {
public:
    static runtime::Ref<GameUI> Instance;           ///< the controller of the loaded match scene
    static std::map<std::string, std::int32_t> Wins; ///< wins per wrestler name, across rounds
    static bool MultiPlayerGame;     ///< a local-network game is running
    static bool FullGame;            ///< both sides of the match are present
    static bool RecordingSupported;  ///< screen recording works (false for good after a failure)
    static bool RoundEnded;          ///< the round now played has ended
    static bool WinnerDetermined;    ///< the round's result is known
};

}  // namespace Assets::Scripts
