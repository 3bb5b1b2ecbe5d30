/*
 * Merges device keys with keys held by emulated buttons. Pointer events only set pressed;
 * LateUpdate then lets each listed emulator turn that into marks in three static maps, which the
 * queries read along with the device. A press marked late in one frame is thus seen in the next
 * and erased at that emulator's next update.
 */
#include "game/wrestler/KeyEmulation.h"

#include "runtime/input/Input.h"

using runtime::input::Input;

KeyEmulation::KeyMap KeyEmulation::keysDown;
KeyEmulation::KeyMap KeyEmulation::keysUp;
KeyEmulation::KeyMap KeyEmulation::keys;

bool KeyEmulation::GetKeyDown(KeyCode key) { return Input::GetKeyDown(key) || keysDown.contains(key); }
bool KeyEmulation::GetKeyUp(KeyCode key) { return Input::GetKeyUp(key) || keysUp.contains(key); }
bool KeyEmulation::GetKey(KeyCode key) { return Input::GetKey(key) || keys.contains(key); }

void KeyEmulation::LateUpdate() {
    for (const runtime::Ref<KeyEmulator>& emulator : emulators)
        if (emulator) emulator->KeyUpdate();
}

void KeyEmulation::OnDestroy() {
    keysDown = {};
    keysUp = {};
    keys = {};
}

void KeyEmulator::OnPointerEnter() {
    if (triggerType == TriggerType::OnEnter) pressed = true;
}
void KeyEmulator::OnPointerExit() {
    if (triggerType == TriggerType::OnEnter) pressed = false;
}
void KeyEmulator::OnPointerDown() {
    if (triggerType == TriggerType::OnClick) pressed = true;
}
void KeyEmulator::OnPointerUp() {
    if (triggerType == TriggerType::OnClick) pressed = false;
}

void KeyEmulator::KeyUpdate() {
    for (KeyCode k : emulatedKeys) {
        KeyEmulation::keysDown.erase(k);
        KeyEmulation::keysUp.erase(k);
        if (pressed) {
            // GetKey counts the device too, so a button pressed while the keyboard holds the key
            // adds no second press.
            if (!KeyEmulation::GetKey(k)) {
                KeyEmulation::keysDown[k] = this;
                KeyEmulation::keys[k] = this;
            }
            continue;
        }
        const auto held = KeyEmulation::keys.find(k);
        // Only the emulator that holds the key releases it; an idle one on the same key leaves it
        // held.
        if (held != KeyEmulation::keys.end() && held->second == this) {
            KeyEmulation::keysUp[k] = this;
            KeyEmulation::keys.erase(held);
        }
    }
}
