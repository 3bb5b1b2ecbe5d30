#pragma once
// Game controllers standing in for one fighter's keys. They press emulated keys like the
// on-screen buttons do, so the locomotion reads a pad like a keyboard: the left stick or d-pad
// toward the opponent walks forward, away walks back; A, the right trigger or the right
// shoulder attacks; Start on any controller holds the back key.
#include "game/wrestler/KeyEmulation.h"

#include <vector>

class GamepadKeys : public runtime::Component {
public:
    using KeyCode = runtime::input::KeyCode;

    /// Stick or trigger travel below which it counts as released, of full scale.
    static constexpr float Deadzone = 0.35f;

    /// Updates this component's key buttons; they join the end of its list, after the screen
    /// buttons, so that a screen button on the same key does not wipe their fresh marks.
    runtime::Ref<KeyEmulation> Emulation;
    /// Player indices of the controllers that drive this fighter (any of them will do).
    std::vector<int> Players;
    KeyCode Forward = KeyCode::None, Back = KeyCode::None, Attack = KeyCode::None;
    /// Held while Start is held on any controller; None on all but one of a scene's pads.
    KeyCode Pause = KeyCode::None;
    /// The opponent stands to the right on screen, so forward is a push to the right.
    bool ForwardIsRight = true;

protected:
    void Start() override;
    /// Before the late key update. A detached pad reads as centred and released, so it lets
    /// go of its keys too.
    void Update() override;

private:
    struct Binding {
        runtime::Ref<KeyEmulator> Emulator;
        bool (*Pressed)(const GamepadKeys& pad);
    };
    std::vector<Binding> _bindings;

    int Sideways() const;
    bool AnyPlayer(bool (*test)(int player)) const;
};
