/*
 * Builds matches for tests and moves them on frame by frame. A Bench wires the real interface to
 * two fighters without ragdolls and puts a load counter in place of the "Game" scene; a test calls
 * StartRound, then Fall, and reads the result from Winner and Decisions. A LiveMatch loads the
 * real scene instead, and its fighters are looked up after WaitForRound has returned. Wins,
 * settings and the bot switch are static and shared by all matches in the process, so the
 * constructors and destructors here set or reset some of them.
 */
#include "MatchKit.h"

#include "game/frame/Clock.h"
#include "game/match/GameCamera.h"
#include "game/match/GameUI.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/render/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/RectTransform.h"
#include "scenes/MatchInterface.h"
#include "scenes/Scenes.h"

using namespace Assets::Scripts;
using runtime::Object;

namespace match_tests {

// Game time can run slower than the frames: at half speed a frame of 0.01 s adds 0.005 s, so one
// second takes 200 frames. While the game is paused it does not move at all, and the guard then
// ends the loop. The 1e-9 keeps a rounding error from costing an extra frame.
void RunGameSeconds(fixtures::HeadlessApp& app, double seconds, float frameTime) {
    const double end = runtime::Time::GameTime() + seconds;
    for (int guard = 0; runtime::Time::GameTime() < end - 1e-9 && guard < 1'000'000; ++guard) app.Frames(1, frameTime);
}

// Real time moves on by frameTime even during a pause, so there is no guard, but frameTime must be
// above zero.
void RunRealSeconds(fixtures::HeadlessApp& app, double seconds, float frameTime) {
    const double end = runtime::Time::RealtimeSinceStartup() + seconds;
    while (runtime::Time::RealtimeSinceStartup() < end - 1e-9) app.Frames(1, frameTime);
}

// CanvasRect is in canvas units and the pointer works in pixels: at a scale of 2, a centre of
// (480, 270) becomes (960, 540). The element must have a RectTransform.
runtime::Vector2 ScreenCentre(const Object& element) {
    const auto* rect = element.GetComponent<runtime::ui::RectTransform>();
    return rect->CanvasRect().Center() * rect->GetCanvas()->ScaleFactor();
}

void ClickOn(fixtures::HeadlessApp& app, const Object& element) {
    runtime::input::Input::InjectPointer(ScreenCentre(element));
    runtime::input::Input::InjectPointerButton(0, true);
    app.Frames(1);
    runtime::input::Input::InjectPointerButton(0, false);
    app.Frames(1);
}

Bench::Bench() {
    runtime::render::Screen::SetSize(1920, 1080);
    runtime::SceneManager::Register("Game", [this](runtime::Scene&) { ++GameLoads; });
    Ragdolls::Engine::Clock::Init(300);
    using runtime::input::KeyCode;
    // Keys are given as forward, back, attack. Forward points at the opponent, so it is rightward
    // for Red and leftward for Blue.
    Left = &BareFighter("Red", {KeyCode::D, KeyCode::A, KeyCode::S});
    Right = &BareFighter("Blue", {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow});
    auto& camera = Object::Create("Camera").AddComponent<GameCamera>();
    Game = &Scenes::BuildMatchInterface(runtime::SceneManager::ActiveScene(), {Left, {1, 0, 0, 1}}, {Right, {0, 0, 1, 1}},
                                        camera);
    Game->OnWinnerDetermined.Add([this](Wrestler* w) {
        Winner = w;
        ++Decisions;
    });
    App.Frames(2);  // the clock arms itself
}

Bench::~Bench() {
    GameUI::Wins.clear();
    SettingsManager::Current = {};
}

Wrestler& Bench::BareFighter(const std::string& name, std::array<runtime::input::KeyCode, 3> forwardBackAttack) {
    Object& o = Object::Create(name);
    // The object stays inactive until its components are linked and its keys set, so that none of
    // them comes to life half wired.
    o.SetActive(false);
    auto& w = o.AddComponent<Wrestler>();
    w.Name = name;
    w.UseSettings = false;
    w.Health = &o.AddComponent<WrestlerHealth>();
    auto& locomotion = o.AddComponent<WrestlerLocomotion>();
    locomotion.SetEnabled(false);  // no ragdoll to balance
    locomotion.Wrestler = &w;
    locomotion.WalkForward = forwardBackAttack[0];
    locomotion.WalkBack = forwardBackAttack[1];
    locomotion.AttackKey = forwardBackAttack[2];
    w.Locomotion = &locomotion;
    o.SetActive(true);
    return w;
}

void Bench::StartRound() { Game->OnStart(); }

void Bench::Fall(Wrestler& fighter) {
    // The flag is set before the event is raised, so that a listener already finds the fighter
    // failed.
    fighter.Locomotion->Failed = true;
    fighter.Locomotion->OnFell.Raise(fighter.Locomotion.Get());
}

LiveMatch::LiveMatch() {
    runtime::render::Screen::SetSize(1920, 1080);
    Bot::Enabled = false;
    Scenes::RegisterAll({.Seed = 0});
    runtime::SceneManager::LoadScene("Game");
}

LiveMatch::~LiveMatch() { GameUI::Wins.clear(); }

GameUI* LiveMatch::WaitForRound() {
    // Remembers the controller present at the call, so that a later call waits for the next round
    // instead of returning the current one. The limit of 3000 frames at 1/60 s is 50 s.
    const runtime::Ref<GameUI> before = GameUI::Instance;
    for (int i = 0; i < 3000; ++i) {
        if (GameUI::Instance && GameUI::Instance != before.Get()) return GameUI::Instance.Get();
        App.Frames(1, 1.0f / 60);
    }
    return nullptr;
}

Wrestler* LiveMatch::Fighter(const std::string& name) const {
    for (Wrestler* w : Object::FindObjectsOfType<Wrestler>())
        if (w->Name == name) return w;
    return nullptr;
}

}  // namespace match_tests
