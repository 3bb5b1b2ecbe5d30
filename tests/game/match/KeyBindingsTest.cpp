// The keys chosen on the settings screen are the fighters' keys in the next round.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/settings/Preferences.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::KeyBindings;
using runtime::input::KeyCode;

// The keys are saved after the match is created but before WaitForRound runs its frames, so the
// round has to pick them up from storage as it starts.
TEST(KeyBindings, ARoundStartsWithTheStoredKeys) {
    match_tests::LiveMatch match;
    KeyBindings keys;
    // The order within a fighter's set is forward, back, attack.
    keys.Keys[KeyBindings::Red] = {KeyCode::W, KeyCode::Q, KeyCode::E};
    keys.Keys[KeyBindings::Blue][KeyBindings::Attack] = KeyCode::Keypad0;
    keys.Save();
    ASSERT_NE(match.WaitForRound(), nullptr);
    const auto& red = *match.Fighter("Red")->Locomotion;
    const auto& blue = *match.Fighter("Blue")->Locomotion;
    EXPECT_EQ(red.WalkForward, KeyCode::W);
    EXPECT_EQ(red.WalkBack, KeyCode::Q);
    EXPECT_EQ(red.AttackKey, KeyCode::E);
    // Blue's attack key alone was replaced, so its walking key must still be the default.
    EXPECT_EQ(blue.WalkForward, KeyCode::LeftArrow);
    EXPECT_EQ(blue.AttackKey, KeyCode::Keypad0);
}

}  // namespace
