#pragma once
// The menu's choice between two players on one screen and a match against the bot. The menu
// wires its two game-mode buttons to these; the scene change is the menu's own.
#include "runtime/core/Component.h"

namespace Assets::Scripts {

class BotSetup : public runtime::Component {
public:
    /// Two players on one screen: no bot, no network.
    void OnTwoPlayer();
    /// Against the bot, on this device only.
    void OnSinglePlayer();
};

}  // namespace Assets::Scripts
