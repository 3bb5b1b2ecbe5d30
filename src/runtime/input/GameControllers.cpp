/*
 * Translates SDL controller events into Input's injected gamepad events. Handle is the entry
 * point: device events go to Attach and Detach, which fill and empty the slot table, and button
 * and axis events are looked up in that table to find their player. A slot's position is the
 * player index, and the SDL instance id stored in it ties later events to it. Nothing changes in
 * Input at once, since the injected events wait for its next BeginFrame.
 */
#include "runtime/input/GameControllers.h"

#include "runtime/core/Log.h"
#include "runtime/input/Input.h"

#include <SDL.h>

#include <algorithm>

namespace runtime::input {

namespace {

constexpr float AxisFullScale = 32767.0f;  // SDL axis units at full deflection

// Count stands for a button Input has no name for; Handle drops those.
GamepadButton ToButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return GamepadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return GamepadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return GamepadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return GamepadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return GamepadButton::DPadRight;
        default: return GamepadButton::Count;
    }
}

GamepadAxis ToAxis(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY: return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX: return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY: return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return GamepadAxis::LeftTrigger;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return GamepadAxis::RightTrigger;
        default: return GamepadAxis::Count;
    }
}

}  // namespace

// Owns an opened controller: emptying the slot closes it. Attach creates a slot only after the
// open has succeeded.
struct GameControllers::Slot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instanceId = -1;
    ~Slot() { SDL_GameControllerClose(controller); }
};

GameControllers::GameControllers() {
    _started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_started) Log::Warn("input", "no game controllers: {}", SDL_GetError());
}

// The controllers are closed here by hand because the members are destroyed only after this body,
// when the subsystem would already have been shut down.
GameControllers::~GameControllers() {
    for (auto& slot : _slots) slot.reset();
    if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Gives -1 for an id without a slot, such as a controller that was ignored because the table was
// full.
int GameControllers::PlayerOf(int instanceId) const {
    for (int i = 0; i < MaxGamepads; ++i)
        if (_slots[std::size_t(i)] && _slots[std::size_t(i)]->instanceId == instanceId) return i;
    return -1;
}

// Takes a device index, which SDL renumbers as devices come and go, so the lasting instance id is
// what gets stored.
void GameControllers::Attach(int deviceIndex) {
    const SDL_JoystickID instanceId = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (PlayerOf(instanceId) >= 0) return;  // reported at start and again by the event queue
    // An empty slot compares equal to nullptr, so this finds the lowest free index: if player 1 of
    // 0, 1 and 2 leaves, the next controller becomes 1.
    const auto free = std::find(_slots.begin(), _slots.end(), nullptr);
    if (free == _slots.end()) {
        Log::Warn("input", "controller ignored: {} are attached already", MaxGamepads);
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        Log::Warn("input", "controller could not be opened: {}", SDL_GetError());
        return;
    }
    *free = std::make_unique<Slot>();
    (*free)->controller = controller;
    (*free)->instanceId = instanceId;
    const int player = int(free - _slots.begin());
    const char* name = SDL_GameControllerName(controller);
    Log::Info("input", "controller '{}' attached as player {}", name ? name : "unnamed", player + 1);
    Input::InjectGamepadConnected(player, true);
}

// Takes an instance id, not a device index. The disconnection sent to Input also releases whatever
// buttons were held, so none stays stuck.
void GameControllers::Detach(int instanceId) {
    const int player = PlayerOf(instanceId);
    if (player < 0) return;
    _slots[std::size_t(player)].reset();
    Log::Info("input", "controller of player {} detached", player + 1);
    Input::InjectGamepadConnected(player, false);
}

// A controller event counts as handled even when it is ignored for want of a player or a known
// button.
bool GameControllers::Handle(const SDL_Event& e) {
    switch (e.type) {
        // SDL puts a device index in `which` for an added device but an instance id for the events
        // that follow, including removal.
        case SDL_CONTROLLERDEVICEADDED: Attach(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Detach(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const int player = PlayerOf(e.cbutton.which);
            const GamepadButton button = ToButton(e.cbutton.button);
            if (player >= 0 && button != GamepadButton::Count)
                Input::InjectGamepadButton(player, button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const int player = PlayerOf(e.caxis.which);
            const GamepadAxis axis = ToAxis(e.caxis.axis);
            if (player < 0 || axis == GamepadAxis::Count) return true;
            // SDL's sticks point down for positive y; ours point up.
            const bool flip = axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY;
            // A left stick pushed halfway up reports about -16384, which becomes +0.5. The lowest
            // raw value, -32768, lands just outside [-1, 1], and InjectGamepadAxis clamps it.
            Input::InjectGamepadAxis(player, axis, float(e.caxis.value) / AxisFullScale * (flip ? -1.0f : 1.0f));
            return true;
        }
        default: return false;
    }
}

}  // namespace runtime::input
