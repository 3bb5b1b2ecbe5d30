// The match interface driven as a player drives it: pointer presses on its buttons and the
// back key, with the controller's pause, settings, next-round and menu actions behind them.
#include "MatchKit.h"
#include "game/match/GameCamera.h"
#include "game/match/GameUI.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

using namespace Assets::Scripts;
using match_tests::Bench;
using match_tests::ClickOn;
using match_tests::RunGameSeconds;
using match_tests::RunRealSeconds;
using runtime::input::Input;
using runtime::input::KeyCode;
using runtime::input::TouchPhase;

namespace {

// The key is down for one frame and up for the next, so two calls in a row count as two separate
// presses.
void PressBack(Bench& bench) {
    Input::InjectKeyDown(KeyCode::Escape);
    bench.App.Frames(1);
    Input::InjectKeyUp(KeyCode::Escape);
    bench.App.Frames(1);
}

/// The end menu of a round the right fighter lost.
void PlayToEndScreen(Bench& bench) {
    // ASSERT_TRUE returns from the function it stands in, which is why this helper has to return
    // void.
    bench.StartRound();
    bench.Fall(*bench.Right);
    // The two waits use different clocks: 0.25 s of game time first, then 1.1 s of real time,
    // which runs on however slow the game time is.
    RunGameSeconds(bench.App, 0.25);
    RunRealSeconds(bench.App, 1.1);
    ASSERT_TRUE(bench.Game->EndMenu->ActiveSelf());
}

// PauseButtons holds the overlay's button at the front and the pause menu's at the back. The
// second click also shows that the interface still answers while the time scale is 0.
TEST(MatchInterface, PauseButtonPausesAndResumeLiftsIt) {
    Bench bench;
    bench.StartRound();
    ClickOn(bench.App, bench.Game->PauseButtons.front()->GetObject());
    EXPECT_TRUE(bench.Game->Paused);
    EXPECT_EQ(runtime::Time::TimeScale(), 0);
    ASSERT_EQ(bench.Game->PauseButtons.size(), 2u);
    ClickOn(bench.App, bench.Game->PauseButtons.back()->GetObject());  // "Resume" in the pause menu
    EXPECT_FALSE(bench.Game->Paused);
    EXPECT_GT(runtime::Time::TimeScale(), 0);
}

TEST(MatchInterface, NextRoundButtonReloadsTheMatchAfterTheGlide) {
    Bench bench;
    PlayToEndScreen(bench);
    int newRounds = 0;
    bench.Game->OnNewRound.Add([&] { ++newRounds; });
    ClickOn(bench.App, bench.Game->ContinueButton->GetObject());
    EXPECT_EQ(newRounds, 1);
    EXPECT_FALSE(bench.Game->EndMenu->ActiveSelf());
    EXPECT_EQ(bench.Game->BigText->GetText(), "");
    // ClickOn has run just two frames of 0.01 s, about 0.02 s, so the glide is still under way.
    // The 0.8 s of real time below carries it to its end, where the scene is loaded.
    EXPECT_EQ(bench.GameLoads, 0) << "the camera glides home first";
    RunRealSeconds(bench.App, 0.8);
    EXPECT_EQ(bench.GameLoads, 1);
    // The right fighter fell in PlayToEndScreen, so the win belongs to Red, the left one.
    EXPECT_EQ(GameUI::Wins.at("Red"), 1) << "the next round keeps the wins";
}

TEST(MatchInterface, MenuButtonClearsTheWinsAndLeaves) {
    Bench bench;
    PlayToEndScreen(bench);
    ClickOn(bench.App, bench.Game->MenuButtons.back()->GetObject());  // the end menu's
    EXPECT_TRUE(GameUI::Wins.empty());
    RunRealSeconds(bench.App, 0.8);
    // The load is counted by the "Game" scene that Bench registers in place of the real one.
    EXPECT_EQ(bench.GameLoads, 1) << "with no menu scene yet, a new match starts";
}

// The order matters to anything that listens to the glide: the end menu and the wins must still be
// there when it is announced, and be gone once the click is done.
TEST(MatchInterface, MenuButtonStartsTheGlideBeforeItTakesTheMatchDown) {
    Bench bench;
    PlayToEndScreen(bench);
    // Both values start as the failing answer, so the test also fails if the transition is never
    // raised. Each raise overwrites them, and they end up with what the last one saw.
    bool endMenuAtGlide = false;
    std::size_t winsAtGlide = 0;
    const auto handle = GameCamera::OnTransition.Add([&](float) {
        endMenuAtGlide = bench.Game->EndMenu->ActiveSelf();
        winsAtGlide = GameUI::Wins.size();
    });
    ClickOn(bench.App, bench.Game->MenuButtons.back()->GetObject());
    // OnTransition is static and the handler refers to locals of this test, so it has to be
    // removed before they go out of scope.
    GameCamera::OnTransition.Remove(handle);
    EXPECT_TRUE(endMenuAtGlide);
    EXPECT_EQ(winsAtGlide, 1u);
    EXPECT_FALSE(bench.Game->EndMenu->ActiveSelf());
    EXPECT_TRUE(GameUI::Wins.empty());
}

TEST(MatchInterface, BackKeyPausesOrClosesTheSettingsPanel) {
    Bench bench;
    bench.StartRound();
    PressBack(bench);
    EXPECT_TRUE(bench.Game->Paused);
    PressBack(bench);
    EXPECT_FALSE(bench.Game->Paused);
    // The panel is opened with the match running, so a back key that both closed it and toggled
    // the pause would leave Paused true.
    bench.Game->Settings();
    EXPECT_FALSE(bench.Game->ContentRoot->ActiveSelf());
    PressBack(bench);
    EXPECT_FALSE(bench.Game->Paused) << "the back key closed the panel instead";
    EXPECT_TRUE(bench.Game->ContentRoot->ActiveSelf());
}

// Runs the same two presses with and without a pause menu. With one, the first press pauses and
// the second resumes; without one, neither press may change the pause or the big text. In both
// cases the replay goes on.
TEST(MatchInterface, ANetworkClientsBackKeyInTheReplayPausesOnlyWithAPauseMenu) {
    for (const bool withMenu : {true, false}) {
        SCOPED_TRACE(withMenu ? "with a pause menu" : "without one");
        GameUI::MultiPlayerGame = true;  // and no server here: a client
        Bench bench;
        bench.StartRound();
        bench.Game->Replay(true);  // the host's replay
        // The menu is taken away after the round and the replay have started, so their set-up is
        // the same in both passes.
        if (!withMenu) bench.Game->PauseMenu = {};
        PressBack(bench);
        EXPECT_EQ(bench.Game->Paused, withMenu);
        EXPECT_EQ(bench.Game->BigText->GetText(), withMenu ? "Paused" : "");
        PressBack(bench);
        EXPECT_FALSE(bench.Game->Paused);
        EXPECT_EQ(bench.Game->BigText->GetText(), "");
        EXPECT_TRUE(bench.Game->InReplay()) << "the client's back key never leaves the host's replay";
    }
}

TEST(MatchInterface, ScreenButtonsHoldTheFightersKeys) {
    Bench bench;
    bench.StartRound();
    // The two-player set: for each fighter its two walking buttons and its attack button.
    std::vector<KeyEmulator*> buttons = bench.Game->TwoPlayerControls->GetComponentsInChildren<KeyEmulator>();
    ASSERT_EQ(buttons.size(), 6u);
    KeyEmulator* attack = nullptr;
    // A button is known by the keys it emulates. The comparison is with a list of exactly one key,
    // so a button that held this key together with another would not match.
    for (KeyEmulator* b : buttons)
        if (b->emulatedKeys == std::vector{bench.Right->Locomotion->AttackKey}) attack = b;
    ASSERT_NE(attack, nullptr);
    const runtime::Vector2 at = match_tests::ScreenCentre(attack->GetObject());
    Input::InjectTouch(1, TouchPhase::Began, at);  // the first touch brings the buttons up
    Input::InjectTouch(1, TouchPhase::Ended, at);
    bench.App.Frames(2);
    // A new finger does the pressing, since the first touch was spent on bringing the buttons up:
    // until then the group lets touches through.
    Input::InjectTouch(2, TouchPhase::Began, at);
    bench.App.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKey(bench.Right->Locomotion->AttackKey));
    EXPECT_FALSE(KeyEmulation::GetKey(bench.Left->Locomotion->AttackKey));
    bench.App.Frames(3);
    EXPECT_TRUE(KeyEmulation::GetKey(bench.Right->Locomotion->AttackKey)) << "held while the finger stays";
    Input::InjectTouch(2, TouchPhase::Ended, at);
    bench.App.Frames(1);
    EXPECT_FALSE(KeyEmulation::GetKey(bench.Right->Locomotion->AttackKey));
    EXPECT_FALSE(bench.Game->SinglePlayerControls) << "the one-player set is dropped in a two-player game";
}

// Follows the button group through its three states: hidden at the start, shown by a touch, and
// hidden again after a long rest.
TEST(MatchInterface, ScreenButtonsShowOnlyWhileTheScreenIsTouched) {
    Bench bench;
    bench.StartRound();
    const auto* group = bench.Game->TwoPlayerControls->GetComponent<runtime::ui::CanvasGroup>();
    bench.App.Frames(2);
    EXPECT_EQ(group->Alpha, 0) << "keys and controllers show no screen buttons";
    EXPECT_FALSE(group->BlocksRaycasts) << "and the pointer passes where they would be";
    // The touch begins and ends before a frame has run, and even so short a tap must bring the
    // buttons up.
    Input::InjectTouch(1, TouchPhase::Began, {960, 540});
    Input::InjectTouch(1, TouchPhase::Ended, {960, 540});
    bench.App.Frames(1);
    EXPECT_EQ(group->Alpha, 1);
    RunRealSeconds(bench.App, 5);
    EXPECT_EQ(group->Alpha, 1) << "still in touch use";
    // This makes about 15 s without a touch in all, so the buttons must go at some point between 5
    // s and 15 s.
    RunRealSeconds(bench.App, 10);
    EXPECT_EQ(group->Alpha, 0) << "gone after a while without a touch";
}

// The trigger has a PointerDown entry but none for the release. StartRound is where the button is
// wired up, so it must be assigned before that call, and the incomplete one makes the call throw.
TEST(MatchInterface, RecordButtonNeedsAStartAndAStopEntry) {
    Bench bench;
    auto& trigger = runtime::Object::Create("Record").AddComponent<runtime::ui::EventTrigger>();
    trigger.AddTrigger(runtime::ui::EventTriggerType::PointerDown);
    bench.Game->RecordButton = &trigger;
    EXPECT_THROW(bench.StartRound(), std::logic_error);
}

}  // namespace

namespace {

class HudLayout : public ::testing::TestWithParam<runtime::Vector2> {};

// Every piece of the match overlay stays on the screen and clear of the others, whatever its shape.
TEST_P(HudLayout, HoldsOnEveryScreenSize) {
    Bench bench;
    // Bench sets 1920x1080 in its constructor, so the size under test has to come after it. The
    // frame that follows lets the layout take the new size.
    runtime::render::Screen::SetSize(int(GetParam().x), int(GetParam().y));
    bench.App.Frames(1);
    std::vector<std::pair<std::string, runtime::ui::UIRect>> pieces;
    // The true takes in inactive objects too, such as the end menu, which is not shown until a
    // round is over.
    for (auto* rect : bench.Game->ContentRoot->GetComponentsInChildren<runtime::ui::RectTransform>(true)) {
        const std::string& name = rect->GetObject().Name();
        if (name == "HealthFrame" || name == "PauseButton" || name == "EndMenu") pieces.emplace_back(name, rect->CanvasRect());
    }
    // Four pieces under three names, so one name occurs twice. The exact count keeps a renamed or
    // lost piece from slipping out of the checks below unnoticed.
    ASSERT_EQ(pieces.size(), 4u);
    const runtime::ui::UIRect screen = bench.Game->ContentRoot->GetComponent<runtime::ui::RectTransform>()->CanvasRect();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto& [name, r] = pieces[i];
        // A piece lies wholly on the screen when cutting it to the screen changes nothing. On a
        // canvas 800 wide, a piece from 780 to 820 would be cut to 780 to 800 and fail.
        EXPECT_EQ(runtime::ui::UIRect::Intersect(r, screen), r) << name << " leaves the screen";
        // Starting at i + 1 compares each pair once, six pairs for the four pieces, and never a
        // piece with itself.
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            EXPECT_TRUE(runtime::ui::UIRect::Intersect(r, pieces[j].second).Empty()) << name << " overlaps " << pieces[j].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(runtime::Vector2(800, 600), runtime::Vector2(1280, 720), runtime::Vector2(1920, 1080),
                                           runtime::Vector2(2560, 1440), runtime::Vector2(3440, 1440)),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names. The casts to int drop the decimals, and with them the point,
                             // giving names such as 800x600.
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

}  // namespace
