/*
 * Injects gamepad events and reads them back through Input's static queries after running a frame.
 * Injection only queues an event; the next frame applies the queue in order, and the down and up
 * queries report the changes of that frame. A fresh headless application per test keeps state from
 * leaking between them.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

using namespace runtime::input;

namespace {

struct Gamepads : ::testing::Test {
    fixtures::HeadlessApp app;
    void Frame() { app.Frames(1); }
};

TEST_F(Gamepads, ButtonGoesDownIsHeldAndGoesUpPerPlayer) {
    // Connection and button arrive in the same frame, and the connection goes first because a
    // detached pad's buttons are ignored.
    Input::InjectGamepadConnected(1, true);
    Input::InjectGamepadButton(1, GamepadButton::A, true);
    EXPECT_FALSE(Input::GamepadConnected(1)) << "events wait for the next frame";
    Frame();
    EXPECT_TRUE(Input::GamepadConnected(1));
    EXPECT_TRUE(Input::GetGamepadButtonDown(1, GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(1, GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::A)) << "another player's pad";
    Frame();
    EXPECT_FALSE(Input::GetGamepadButtonDown(1, GamepadButton::A));
    EXPECT_TRUE(Input::GetGamepadButton(1, GamepadButton::A));
    Input::InjectGamepadButton(1, GamepadButton::A, false);
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(1, GamepadButton::A));
    EXPECT_FALSE(Input::GetGamepadButton(1, GamepadButton::A));
}

TEST_F(Gamepads, DetachReleasesButtonsAndCentresAxes) {
    Input::InjectGamepadConnected(0, true);
    Input::InjectGamepadButton(0, GamepadButton::DPadRight, true);
    Input::InjectGamepadAxis(0, GamepadAxis::LeftX, 0.8f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), 0.8f);
    Input::InjectGamepadConnected(0, false);
    Frame();
    EXPECT_FALSE(Input::GamepadConnected(0));
    // No button event was injected: the detach itself produces the release, so code waiting for it
    // is not left with a held button.
    EXPECT_TRUE(Input::GetGamepadButtonUp(0, GamepadButton::DPadRight));
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::DPadRight));
    EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), 0);
    Input::InjectGamepadButton(0, GamepadButton::A, true);
    Frame();
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::A)) << "a detached pad reports nothing";
}

TEST_F(Gamepads, AxesAreClampedToTheirRangeAndBadIndicesReadAsNothing) {
    Input::InjectGamepadConnected(0, true);
    Input::InjectGamepadAxis(0, GamepadAxis::LeftY, -3);
    // Sticks range from -1 to 1 but triggers start at 0, so -0.5 becomes 0 here while -3 on a
    // stick becomes -1.
    Input::InjectGamepadAxis(0, GamepadAxis::RightTrigger, -0.5f);
    // Valid indices end at MaxGamepads - 1, so this is the first one past the end. Bad indices
    // must be tolerated both when injecting and when reading.
    Input::InjectGamepadConnected(MaxGamepads, true);
    Input::InjectGamepadConnected(-1, true);
    Frame();
    EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftY), -1);
    EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::RightTrigger), 0);
    EXPECT_FALSE(Input::GamepadConnected(MaxGamepads));
    EXPECT_EQ(Input::GetGamepadAxis(MaxGamepads, GamepadAxis::LeftX), 0);
    // Count is one past the last real button and reads as not pressed, even on a connected pad.
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::Count));
}

TEST_F(Gamepads, FocusLossReleasesHeldButtons) {
    Input::InjectGamepadConnected(0, true);
    Input::InjectGamepadButton(0, GamepadButton::Start, true);
    Frame();
    // Queued like other events, so the release shows after the next frame.
    Input::InjectReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetGamepadButtonUp(0, GamepadButton::Start));
    EXPECT_TRUE(Input::GamepadConnected(0)) << "still attached";
}

}  // namespace
