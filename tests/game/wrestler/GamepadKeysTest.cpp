// A controller held on a fighter's keys: which pad input stands for which key, the deadzone,
// and a pad pulled out mid-press letting go.
#include "fixtures/HeadlessApp.h"
#include "game/wrestler/GamepadKeys.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

#include <functional>

using runtime::input::GamepadAxis;
using runtime::input::GamepadButton;
using runtime::input::Input;
using runtime::input::KeyCode;

namespace {

constexpr KeyCode Forward = KeyCode::D, Back = KeyCode::A, Attack = KeyCode::S;

// Pad input is injected, frames are run, and the outcome is read through KeyEmulation's static
// queries. The member order matters: the app must exist before any object, and the root before the
// component added to it.
class Pad : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    runtime::Object& root = runtime::Object::Create("Controls");
    KeyEmulation& emulation = root.AddComponent<KeyEmulation>();  // clears the emulated keys with the scene

    // Adds one more driver on each call. Several would all feed the same emulation, so a test that
    // calls this in a loop has to destroy the previous one.
    GamepadKeys& Drive(std::vector<int> players, bool forwardIsRight) {
        auto& pad = runtime::Object::Create("Gamepad", &root.GetTransform()).AddComponent<GamepadKeys>();
        pad.Emulation = &emulation;
        pad.Players = std::move(players);
        pad.Forward = Forward;
        pad.Back = Back;
        pad.Attack = Attack;
        pad.Pause = KeyCode::Escape;
        // True when the opponent stands to the right, so that pushing right means forward; false
        // swaps the two directions.
        pad.ForwardIsRight = forwardIsRight;
        return pad;
    }
    // Reports keys in the fixed order forward, back, attack, pause. Expected lists must use that
    // order, because vectors compare element by element.
    static std::vector<KeyCode> Held() {
        std::vector<KeyCode> held;
        for (KeyCode k : {Forward, Back, Attack, KeyCode::Escape})
            if (KeyEmulation::GetKey(k)) held.push_back(k);
        return held;
    }
};

struct Case {
    const char* Name;
    std::function<void()> Press;
    bool ForwardIsRight;
    std::vector<KeyCode> Held;
};

void Stick(float x) { Input::InjectGamepadAxis(0, GamepadAxis::LeftX, x); }
void Button(GamepadButton b) { Input::InjectGamepadButton(0, b, true); }

TEST_F(Pad, EachInputHoldsItsKey) {
    // The pairs bracket the thresholds without fixing them: a stick at 0.3 holds nothing and at
    // 0.8 holds a key, while the trigger does nothing at 0.2 and attacks at 0.9.
    const Case cases[] = {
        {"stick right, opponent right", [] { Stick(0.8f); }, true, {Forward}},
        {"stick left, opponent right", [] { Stick(-0.8f); }, true, {Back}},
        {"stick right, opponent left", [] { Stick(0.8f); }, false, {Back}},
        {"stick left, opponent left", [] { Stick(-0.8f); }, false, {Forward}},
        {"stick inside the deadzone", [] { Stick(0.3f); }, true, {}},
        {"d-pad right", [] { Button(GamepadButton::DPadRight); }, true, {Forward}},
        {"d-pad left, opponent left", [] { Button(GamepadButton::DPadLeft); }, false, {Forward}},
        {"A", [] { Button(GamepadButton::A); }, true, {Attack}},
        {"right shoulder", [] { Button(GamepadButton::RightShoulder); }, true, {Attack}},
        {"right trigger", [] { Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 0.9f); }, true, {Attack}},
        {"right trigger barely", [] { Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, 0.2f); }, true, {}},
        {"Start", [] { Button(GamepadButton::Start); }, true, {KeyCode::Escape}},
        {"B does nothing", [] { Button(GamepadButton::B); }, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The object is kept rather than the component, so that it can be destroyed at the end of
        // the case.
        runtime::Object& holder = Drive({0}, c.ForwardIsRight).GetObject();
        Input::InjectGamepadConnected(0, true);
        c.Press();
        app.Frames(1);  // applied, then marked late in the frame
        EXPECT_EQ(Held(), c.Held);
        // Unplugging must release whatever the case pressed, or the next case would start with a
        // key already held.
        Input::InjectGamepadConnected(0, false);
        app.Frames(2);
        EXPECT_EQ(Held(), std::vector<KeyCode>{});
        // Left alive, this driver would go on feeding the emulation beside the next one, perhaps
        // with the opposite ForwardIsRight.
        runtime::Object::Destroy(&holder);
        app.Frames(1);
    }
}

TEST_F(Pad, DetachMidPressLetsGoWithOneUpMark) {
    Drive({0}, true);
    Input::InjectGamepadConnected(0, true);
    Stick(1);
    Button(GamepadButton::A);
    app.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKeyDown(Forward));
    // Nothing is injected during these frames: a stick and button left as they are must keep their
    // keys held.
    app.Frames(3);
    EXPECT_TRUE(KeyEmulation::GetKey(Forward));
    EXPECT_TRUE(KeyEmulation::GetKey(Attack));
    // Neither the stick nor the button is returned to rest first, so the release can only come
    // from the lost connection.
    Input::InjectGamepadConnected(0, false);
    app.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKeyUp(Forward));
    EXPECT_TRUE(KeyEmulation::GetKeyUp(Attack));
    EXPECT_FALSE(KeyEmulation::GetKey(Forward));
    app.Frames(1);
    EXPECT_FALSE(KeyEmulation::GetKeyUp(Forward)) << "the up mark lasts one frame";
}

// The driver listens to player 1 only. Pad 0 holds the same button throughout and must not matter,
// neither alone nor once pad 1 joins in.
TEST_F(Pad, OnlyItsOwnPlayersDriveIt) {
    Drive({1}, true);
    Input::InjectGamepadConnected(0, true);
    Button(GamepadButton::A);
    app.Frames(2);
    EXPECT_FALSE(KeyEmulation::GetKey(Attack));
    Input::InjectGamepadConnected(1, true);
    Input::InjectGamepadButton(1, GamepadButton::A, true);
    app.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKey(Attack));
}

}  // namespace
