// The settings panel of a paused match: opened from the pause menu in place of the match
// interface, saving each change at once, and closed back to the pause menu.
#include "MatchKit.h"
#include "game/effects/SelfCollision.h"
#include "game/match/GameUI.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Assets::Scripts;
using match_tests::ClickOn;

namespace {

/// Pauses with the HUD's pause button and opens the panel with the pause menu's settings button.
SettingsManager& OpenSettings(fixtures::HeadlessApp& app, GameUI& game) {
    ClickOn(app, game.PauseButtons.front()->GetObject());
    EXPECT_TRUE(game.PauseMenu->ActiveSelf());
    ClickOn(app, game.SettingsButton->GetObject());
    app.Frames(1);  // the panel starts with the next frame
    return *game.SettingsMenu->GetComponentInChildren<SettingsManager>();
}

runtime::ui::Button& BackButton(const GameUI& game) {
    for (auto* button : game.SettingsMenu->GetComponentsInChildren<runtime::ui::Button>())
        if (button->GetObject().GetComponentInChildren<runtime::ui::Text>()->GetText() == "Back") return *button;
    throw std::logic_error("the settings panel has no Back button");
}

TEST(MatchSettings, OpensOverThePauseSavesAtOnceAndClosesBackToThePause) {
    match_tests::Bench bench;
    bench.StartRound();
    GameUI& game = *bench.Game;
    ASSERT_FALSE(game.SettingsMenu->ActiveSelf());
    SettingsManager& panel = OpenSettings(bench.App, game);
    EXPECT_TRUE(game.SettingsMenu->ActiveSelf());
    EXPECT_FALSE(game.ContentRoot->ActiveSelf()) << "the match interface is hidden";
    EXPECT_EQ(panel.MassDisplay->GetText(), "3.00") << "the panel shows the settings";

    ClickOn(bench.App, panel.MassSlider->GetObject());  // the middle of 1 .. 10 kg
    const float mass = SettingsManager::Current.CharactersMass;
    EXPECT_NEAR(mass, 5.5f, 0.5f);
    std::string error;
    const auto stored = SettingsManager::FromJson(runtime::KeyValueStore::Instance().GetString("Settings"), {}, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->CharactersMass, mass);

    ClickOn(bench.App, BackButton(game).GetObject());
    EXPECT_FALSE(game.SettingsMenu->ActiveSelf());
    EXPECT_TRUE(game.ContentRoot->ActiveSelf());
    EXPECT_TRUE(game.PauseMenu->ActiveSelf()) << "back to the pause menu";
    EXPECT_TRUE(game.Paused);
}

TEST(MatchSettings, ToggleSwitchesTheMatchBloodAtOnce) {
    match_tests::LiveMatch match;
    GameUI* game = match.WaitForRound();
    ASSERT_NE(game, nullptr);
    const auto blood = runtime::Object::FindObjectsOfType<SelfCollision>(true);
    ASSERT_EQ(blood.size(), 2u) << "the flow and splash templates";
    ASSERT_FALSE(blood.front()->Enabled());
    SettingsManager& panel = OpenSettings(match.App, *game);
    ClickOn(match.App, panel.CollisionToggle->GetObject());
    EXPECT_TRUE(SettingsManager::Current.SelfCollision);
    for (const SelfCollision* template_ : blood) EXPECT_TRUE(template_->Enabled());
    SettingsManager::Current = {};
}

}  // namespace
