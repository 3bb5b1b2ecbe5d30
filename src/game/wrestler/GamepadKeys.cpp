/*
 * Turns controller input into emulated key presses. Start adds one KeyEmulator per bound key,
 * appends it to the shared KeyEmulation list and keeps it with a test. Update runs each test every
 * frame and writes the result to pressed, which KeyEmulation turns into key marks late in the
 * frame.
 */
#include "game/wrestler/GamepadKeys.h"

#include "runtime/core/Object.h"
#include "runtime/input/Input.h"

using runtime::input::GamepadAxis;
using runtime::input::GamepadButton;
using runtime::input::Input;

namespace {

bool Held(int player, GamepadButton button) { return Input::GetGamepadButton(player, button); }

bool Attacks(int player) {
    return Held(player, GamepadButton::A) || Held(player, GamepadButton::RightShoulder) ||
           Input::GetGamepadAxis(player, GamepadAxis::RightTrigger) > GamepadKeys::Deadzone;
}

bool AnyStart() {
    for (int player = 0; player < runtime::input::MaxGamepads; ++player)
        if (Held(player, GamepadButton::Start)) return true;
    return false;
}

}  // namespace

bool GamepadKeys::AnyPlayer(bool (*test)(int player)) const {
    for (int player : Players)
        if (test(player)) return true;
    return false;
}

int GamepadKeys::Sideways() const {
    // -1 pushed left, +1 pushed right; the d-pad wins over the stick.
    int sum = 0;
    for (int player : Players) {
        // Left and right on the d-pad together give 0, which lets the stick decide.
        const int pad = (Held(player, GamepadButton::DPadRight) ? 1 : 0) - (Held(player, GamepadButton::DPadLeft) ? 1 : 0);
        const float stick = Input::GetGamepadAxis(player, GamepadAxis::LeftX);
        sum += pad != 0 ? pad : stick > Deadzone ? 1 : stick < -Deadzone ? -1 : 0;
    }
    // Two pads pushed the same way sum to 2 and count as 1; pushed apart they cancel to 0, which
    // presses neither Forward nor Back.
    return sum > 0 ? 1 : sum < 0 ? -1 : 0;
}

void GamepadKeys::Start() {
    const auto bind = [this](KeyCode key, bool (*pressed)(const GamepadKeys&)) {
        // Emulation must be set before Start runs, otherwise no key is bound and the pads do
        // nothing.
        if (key == KeyCode::None || !Emulation) return;
        auto& emulator = GetObject().AddComponent<KeyEmulator>();
        emulator.emulatedKeys = {key};
        Emulation->emulators.emplace_back(&emulator);
        _bindings.push_back({&emulator, pressed});
    };
    bind(Forward, [](const GamepadKeys& p) { return p.Sideways() == (p.ForwardIsRight ? 1 : -1); });
    bind(Back, [](const GamepadKeys& p) { return p.Sideways() == (p.ForwardIsRight ? -1 : 1); });
    bind(Attack, [](const GamepadKeys& p) { return p.AnyPlayer(Attacks); });
    bind(Pause, [](const GamepadKeys&) { return AnyStart(); });
}

void GamepadKeys::Update() {
    for (Binding& binding : _bindings)
        if (binding.Emulator) binding.Emulator->pressed = binding.Pressed(*this);
}
