// Input that arrives all inside one rendered frame, in a live match: the events are taken in the
// order they happened, by whatever was on top when they happened.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/platform/CustomAd.h"
#include "game/replay/ReplayManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;
using runtime::Vector2;
using runtime::input::Input;
using runtime::input::KeyCode;

constexpr float FrameTime = 1.0f / 60;

struct Round {
    match_tests::LiveMatch& match;
    GameUI& game;
    void Frames(long n) { match.App.Frames(n, FrameTime); }
};

struct OrderCase {
    const char* name;
    std::function<void(Round&)> before;  // brings the round to the moment of the frame
    std::function<void(Round&)> frame;   // the events that all arrive within one frame
    std::function<void(Round&)> check;   // after that frame and whatever follows it here
};

runtime::Object& Advert() { return runtime::Object::FindObjectOfType<Assets::Scripts::CustomAd>(true)->GetObject(); }

void EndRoundAndWatchReplay(Round& r) {
    match_tests::RunGameSeconds(r.match.App, 1.0, FrameTime);
    r.match.Fighter("Red")->Locomotion->Fail(Assets::Scripts::FallCause::Health);
    match_tests::RunGameSeconds(r.match.App, 0.3, FrameTime);
    match_tests::RunRealSeconds(r.match.App, 1.1, FrameTime);
    r.game.Replay();
    Input::InjectPointer({100, 540});  // the mouse rests at the left of the screen
    r.Frames(30);
}

const OrderCase Cases[] = {
    {"press_and_release_make_a_click",
     [](Round& r) { r.Frames(5); },
     [](Round& r) {
         Input::InjectPointer(match_tests::ScreenCentre(r.game.PauseButtons.front()->GetObject()));
         Input::InjectPointerButton(0, true);
         Input::InjectPointerButton(0, false);
         Input::InjectPointer({100, 100});  // and away at once
         r.Frames(1);
     },
     [](Round& r) { EXPECT_TRUE(r.game.Paused) << "the click under a fast mouse still counts"; }},
    {"a_key_pressed_under_the_advert_is_the_adverts",
     [](Round& r) {
         Advert().SetActive(true);
         r.Frames(2);
     },
     [](Round& r) {
         Input::InjectKeyDown(KeyCode::Escape);
         Input::InjectKeyUp(KeyCode::Escape);
         r.Frames(1);
         EXPECT_TRUE(Advert().ActiveSelf()) << "before the countdown ends the back key does nothing";
         Advert().SetActive(false);
         r.Frames(3);
     },
     [](Round& r) { EXPECT_FALSE(r.game.Paused) << "the key did not wait for the advert to close"; }},
    {"a_scrub_starts_where_the_pointer_went_down",
     EndRoundAndWatchReplay,
     [](Round& r) {
         ReplayManager& replay = *ReplayManager::Instance;
         const float before = replay.PlaybackFrame;
         Input::InjectPointer({1500, 540});  // jumps across the screen and presses there
         Input::InjectPointerButton(0, true);
         r.Frames(1);
         EXPECT_TRUE(replay.Scrubbing());
         EXPECT_NEAR(replay.PlaybackFrame, before, 2) << "no jump for the way the pointer came";
         Input::InjectPointerButton(0, false);
         r.Frames(1);
     },
     [](Round&) { EXPECT_FALSE(ReplayManager::Instance->Scrubbing()); }},
};

class InputOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(InputOrder, EventsInsideOneFrameReachWhatWasOnTop) {
    match_tests::LiveMatch match;
    GameUI* game = match.WaitForRound();
    ASSERT_NE(game, nullptr);
    Round round{match, *game};
    GetParam().before(round);
    GetParam().frame(round);
    GetParam().check(round);
}

INSTANTIATE_TEST_SUITE_P(Table, InputOrder, ::testing::ValuesIn(Cases), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
