#pragma once
// On-screen buttons standing in for keys. All fighter input asks KeyEmulation, which merges
// the device's keys with the keys that pressed buttons hold, so one code path serves a
// keyboard, one player on a touch screen, or two players sharing it.
#include "runtime/core/Component.h"
#include "runtime/input/KeyCode.h"

#include <map>
#include <vector>

class KeyEmulator;

class KeyEmulation : public runtime::Component {
public:
    using KeyCode = runtime::input::KeyCode;
    using KeyMap = std::map<KeyCode, runtime::Ref<KeyEmulator>>;

    /// The buttons to update each frame, in this order.
    std::vector<runtime::Ref<KeyEmulator>> emulators;

    static KeyMap keysDown;  ///< emulated presses that began at the last update
    static KeyMap keysUp;    ///< emulated presses that ended at the last update
    static KeyMap keys;      ///< keys an emulator holds, with the emulator that holds each

    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool GetKey(KeyCode key);

protected:
    /// Late in the frame, after every per-frame update has read this frame's keys.
    void LateUpdate() override;
    /// No emulated key outlives its scene.
    void OnDestroy() override;
};

class KeyEmulator : public runtime::Component {
public:
    using KeyCode = runtime::input::KeyCode;
    enum class TriggerType { OnEnter = 0, OnClick = 1 };

    TriggerType triggerType = TriggerType::OnEnter;
    std::vector<KeyCode> emulatedKeys;
    bool pressed = false;

    // Pointer events over the button's screen area.
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerDown();
    void OnPointerUp();

    /// Marks this button's keys down, held or up according to `pressed`.
    void KeyUpdate();
};
