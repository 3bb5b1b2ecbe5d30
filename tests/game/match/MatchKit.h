#pragma once
// Match-controller fixtures. `Bench`: the real match interface around two bare fighters (no
// ragdoll; a fall is the fighter's failed flag and its OnFell), with a clock, so the controller's
// rules run in milliseconds. `LiveMatch`: the whole "Game" scene, brought up by its bootstrap.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Math.h"
#include "runtime/input/KeyCode.h"

#include <array>

#include <string>

namespace runtime {
class Object;
}
namespace Assets::Scripts {
class GameCamera;
class GameUI;
class Wrestler;
}  // namespace Assets::Scripts

namespace match_tests {

/// Runs frames of `frameTime` real seconds until `seconds` of game time have passed.
void RunGameSeconds(fixtures::HeadlessApp& app, double seconds, float frameTime = 0.01f);
/// Runs frames of `frameTime` real seconds until `seconds` of real time have passed.
void RunRealSeconds(fixtures::HeadlessApp& app, double seconds, float frameTime = 0.01f);
/// The middle of an interface element, screen px.
runtime::Vector2 ScreenCentre(const runtime::Object& element);
/// Presses and releases the mouse over the middle of an interface element, over two frames.
void ClickOn(fixtures::HeadlessApp& app, const runtime::Object& element);

class Bench {
public:
    Bench();
    ~Bench();

    fixtures::HeadlessApp App;
    Assets::Scripts::Wrestler* Left = nullptr;
    Assets::Scripts::Wrestler* Right = nullptr;
    Assets::Scripts::GameUI* Game = nullptr;
    int GameLoads = 0;  ///< loads of the stand-in "Game" scene
    Assets::Scripts::Wrestler* Winner = nullptr;
    int Decisions = 0;  ///< OnWinnerDetermined raises

    /// Calls the controller's round set-up, as the bootstrap does.
    void StartRound();
    /// The fighter fails (flag and event), as a fall does.
    void Fall(Assets::Scripts::Wrestler& fighter);

private:
    Assets::Scripts::Wrestler& BareFighter(const std::string& name, std::array<runtime::input::KeyCode, 3> forwardBackAttack);
};

class LiveMatch {
public:
    LiveMatch();
    ~LiveMatch();

    fixtures::HeadlessApp App;
    /// Waits for the bootstrap to start a new round's controller (ASSERT-style: null on timeout).
    Assets::Scripts::GameUI* WaitForRound();
    Assets::Scripts::Wrestler* Fighter(const std::string& name) const;
};

}  // namespace match_tests
