// Controllers in a match: which fighter each one drives in each mode, Start as the back key, the
// keyboard untouched without one, and a pad reaching the fighters' locomotion in the real scene.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/frame/Clock.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

using namespace Assets::Scripts;
using match_tests::Bench;
using runtime::input::GamepadAxis;
using runtime::input::GamepadButton;
using runtime::input::Input;
using runtime::input::KeyCode;

namespace {

void Attach(int player) { Input::InjectGamepadConnected(player, true); }

// Holds Start down for two frames and then leaves it up for two, so that taps made one after
// another each arrive as a new press.
void TapStart(Bench& bench, int player) {
    Input::InjectGamepadButton(player, GamepadButton::Start, true);
    bench.App.Frames(2);  // marked late in the first frame, read in the second
    Input::InjectGamepadButton(player, GamepadButton::Start, false);
    bench.App.Frames(2);
}

// Both sticks point inward, which is forward for each fighter: +1 on pad 0 stands for the left
// fighter's D, and -1 on pad 1 for the right fighter's LeftArrow, as Bench binds them.
TEST(GamepadControls, TwoPlayersFirstPadDrivesLeftSecondDrivesRight) {
    Bot::Enabled = false;
    Bench bench;
    bench.StartRound();
    Attach(0);
    Attach(1);
    Input::InjectGamepadAxis(0, GamepadAxis::LeftX, 1);   // toward the right fighter
    Input::InjectGamepadAxis(1, GamepadAxis::LeftX, -1);  // toward the left fighter
    Input::InjectGamepadButton(1, GamepadButton::A, true);
    bench.App.Frames(2);
    const WrestlerLocomotion& left = *bench.Left->Locomotion;
    const WrestlerLocomotion& right = *bench.Right->Locomotion;
    EXPECT_TRUE(KeyEmulation::GetKey(left.WalkForward));
    EXPECT_FALSE(KeyEmulation::GetKey(left.WalkBack));
    // A is down on pad 1 alone, so a press that crossed over to the other fighter would show here.
    EXPECT_FALSE(KeyEmulation::GetKey(left.AttackKey));
    EXPECT_TRUE(KeyEmulation::GetKey(right.WalkForward));
    EXPECT_TRUE(KeyEmulation::GetKey(right.AttackKey));
}

TEST(GamepadControls, AgainstTheComputerAnyPadDrivesTheLeftFighter) {
    Bot::Enabled = true;
    Bench bench;
    bench.StartRound();
    Attach(1);  // the only pad, attached second after another was pulled out
    Input::InjectGamepadButton(1, GamepadButton::A, true);
    // The left fighter faces right, so a stick pushed to -1 points away from the opponent and must
    // come out as WalkBack.
    Input::InjectGamepadAxis(1, GamepadAxis::LeftX, -1);
    bench.App.Frames(2);
    EXPECT_TRUE(KeyEmulation::GetKey(bench.Left->Locomotion->AttackKey));
    EXPECT_TRUE(KeyEmulation::GetKey(bench.Left->Locomotion->WalkBack));
    EXPECT_FALSE(KeyEmulation::GetKey(bench.Right->Locomotion->AttackKey)) << "the computer's fighter";
    EXPECT_FALSE(KeyEmulation::GetKey(bench.Right->Locomotion->WalkBack));
    // The flag is static and Bench does not set it, so left on it would carry over into later
    // tests in the same process.
    Bot::Enabled = false;
}

// Three taps walk through the states: the first pauses, the second closes the panel that
// Settings() opened over the pause, and the third lifts the pause. Closing the panel must use up
// its tap, or the second one would resume the match as well.
TEST(GamepadControls, StartPausesAndClosesTheSettingsPanel) {
    Bot::Enabled = false;
    Bench bench;
    bench.StartRound();
    Attach(1);
    TapStart(bench, 1);
    EXPECT_TRUE(bench.Game->Paused);
    bench.Game->Settings();
    TapStart(bench, 1);
    EXPECT_TRUE(bench.Game->ContentRoot->ActiveSelf()) << "the panel closed";
    EXPECT_TRUE(bench.Game->Paused) << "and the pause stays";
    TapStart(bench, 1);
    EXPECT_FALSE(bench.Game->Paused);
}

TEST(GamepadControls, WithoutAPadTheKeyboardIsUnchanged) {
    Bot::Enabled = false;
    Bench bench;
    bench.StartRound();
    Input::InjectKeyDown(KeyCode::D);
    bench.App.Frames(1);
    // The press and the release are edges, so each is checked after the one frame that follows its
    // injection.
    EXPECT_TRUE(KeyEmulation::GetKeyDown(KeyCode::D));
    EXPECT_TRUE(KeyEmulation::keys.empty()) << "no emulator took a key";
    Input::InjectKeyUp(KeyCode::D);
    bench.App.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKeyUp(KeyCode::D));
    EXPECT_FALSE(KeyEmulation::GetKey(KeyCode::D));
}

TEST(GamepadControls, PadsReachTheFightersLocomotionInTheMatch) {
    match_tests::LiveMatch match;
    ASSERT_NE(match.WaitForRound(), nullptr);
    WrestlerLocomotion& red = *match.Fighter("Red")->Locomotion;
    WrestlerLocomotion& blue = *match.Fighter("Blue")->Locomotion;
    // The clock runs the fighters once the bootstrap has started every component.
    using Ragdolls::Engine::Clock;
    // The instance is tested before Ready because it may not exist yet in the first frames. The
    // wait stops after 100 frames even if the clock is not ready.
    for (int i = 0; i < 100 && !(Clock::_instance && Clock::_instance->Ready); ++i) match.App.Frames(1, 1.0f / 60);
    match.App.Frames(1, 1.0f / 60);
    Attach(0);
    Attach(1);
    Input::InjectGamepadButton(0, GamepadButton::DPadLeft, true);  // away from Blue
    Input::InjectGamepadAxis(1, GamepadAxis::LeftX, -0.9f);       // toward Red
    Input::InjectGamepadAxis(1, GamepadAxis::RightTrigger, 1);
    match.App.Frames(3, 1.0f / 60);
    // The sign is relative to the fighter, not to the screen: both pads push left, yet red reads 1
    // for back and blue reads -1 for forward.
    EXPECT_EQ(red.WalkDirection(), 1) << "back";
    EXPECT_EQ(blue.WalkDirection(), -1) << "forward";
    EXPECT_TRUE(blue.Attacking());
    EXPECT_FALSE(red.Attacking());
    // No button or axis is let go here, so the disconnection alone has to release what pad 1 held.
    // Pad 0 still holds its D-pad, and red must keep walking.
    Input::InjectGamepadConnected(1, false);  // pulled out mid-press
    match.App.Frames(3, 1.0f / 60);
    EXPECT_EQ(blue.WalkDirection(), 0);
    EXPECT_FALSE(blue.Attacking());
    EXPECT_EQ(red.WalkDirection(), 1);
}

}  // namespace
