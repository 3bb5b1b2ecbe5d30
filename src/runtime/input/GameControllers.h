#pragma once
// The SDL game-controller layer behind Input's controllers: opens each controller as it is
// attached (those present at start arrive as attachments too), gives it the lowest free player
// index, feeds its buttons and axes to Input, and frees the index when it is detached.
#include "runtime/input/Gamepad.h"

#include <array>
#include <memory>

union SDL_Event;

namespace runtime::input {

class GameControllers {
public:
    /// Starts SDL's controller subsystem; without it (no joystick support) nothing is reported.
    GameControllers();
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Handles a controller event; false for any other event.
    bool Handle(const SDL_Event& event);

private:
    struct Slot;
    std::array<std::unique_ptr<Slot>, MaxGamepads> _slots;
    bool _started = false;

    void Attach(int deviceIndex);
    void Detach(int instanceId);
    int PlayerOf(int instanceId) const;
};

}  // namespace runtime::input
