/*
 * Runs one match round from its start to the end menu. OnStart subscribes to the fighters, wires
 * the buttons, picks the controls and then announces the game as ready. On the round authority a
 * fall passes through Lost and WinCoroutine to AnnounceResult and DisplayEndScreen; on a network
 * client WinnerClient feeds the same two from the host's result. The button handlers share the
 * paused, ended, replay and settings flags and derive the menus and the central text from them.
 */
#include "game/match/GameUI.h"

#include "game/effects/AudioManager.h"
#include "game/frame/Clock.h"
#include "game/match/GameCamera.h"
#include "game/platform/GameAds.h"
#include "game/platform/RecordButtonHandlers.h"
#include "game/replay/ReplayManager.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerHealth.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

#include <stdexcept>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;
using runtime::Ref;

runtime::Ref<GameUI> GameUI::Instance;
runtime::Event<GameUI*> GameUI::OnGameReady;

void GameUI::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }

void GameUI::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

// Both wrestlers must be set, with their Health and Locomotion, because they are used unchecked;
// the bars and texts may be empty.
void GameUI::OnStart() {
    Instance = this;
    MatchState::Current.StartRound();
    for (auto [wrestler, bar] : {std::pair{LeftWrestler, LeftHealth}, std::pair{RightWrestler, RightHealth}}) {
        // The bar takes a fraction, so a health of 75 fills it to 0.75. It is captured by value
        // because the loop variable is gone when the event fires.
        wrestler->Health->OnHealthChanged.Add([bar](float health) {
            if (bar) bar->SetFillAmount(health / 100);
        });
        // A network client does not listen for falls, so it cannot decide a round on its own; its
        // result comes through WinnerClient.
        if (IsRoundAuthority())
            wrestler->Locomotion->OnFell.Add([this](WrestlerLocomotion* locomotion) { Lost(locomotion->Wrestler); });
    }
    WireButtons();
    ChooseControls();
    UpdateWins();
    // A network match starts with time stopped, in step with the "Waiting..." text below; a local
    // one runs at the chosen speed at once.
    runtime::Time::SetTimeScale(MultiPlayerGame ? 0 : SettingsManager::Current.GameSpeed);
    if (ReplayManager::Instance) ReplayManager::Instance->StartRecording();
    AudioManager::FadeMusicIn("Game", 0.75f);
    if (LoadingText) LoadingText->SetText(MultiPlayerGame ? "Waiting..." : "Loading...");
    // Raised last, so that listeners find Instance set, the buttons wired and the controls chosen.
    OnGameReady.Raise(this);
}

void GameUI::WireButtons() {
    // Only the round authority decides and moves on; a network client follows the host.
    if (IsRoundAuthority()) {
        if (ContinueButton) ContinueButton->OnClick.Add([this] { Continue(); });
        if (ReplayButton) ReplayButton->OnClick.Add([this] { Replay(); });
    }
    for (const Ref<runtime::ui::Button>& button : MenuButtons)
        if (button) button->OnClick.Add([this] { Menu(); });
    for (const Ref<runtime::ui::Button>& button : PauseButtons)
        if (button) button->OnClick.Add([this] { Pause(); });
    if (SettingsButton) SettingsButton->OnClick.Add([this] { Settings(); });
    if (!RecordButton) return;
    auto& entries = RecordButton->Triggers();
    // Entry 0 starts a recording and entry 1 stops it. With fewer entries the exception leaves
    // OnStart before the controls are chosen or OnGameReady is raised.
    if (entries.size() < 2) throw std::logic_error("GameUI: the record button needs a start and a stop entry");
    entries[0].Callback.Add([this](const runtime::ui::PointerEventData&) {
        RecordButtonHandlers::OnRecordPressed(ReplayScreen.Get());
    });
    entries[1].Callback.Add([this](const runtime::ui::PointerEventData&) {
        RecordButtonHandlers::OnRecordReleased(ReplayScreen.Get());
    });
}

// Play against the computer or over the network needs one set of controls on this device, other
// play needs two. The unused set is destroyed and its reference emptied, so that later
// ShowControls calls skip it.
void GameUI::ChooseControls() {
    const bool single = Bot::Enabled || MultiPlayerGame;
    Ref<runtime::Object>& dropped = single ? TwoPlayerControls : SinglePlayerControls;
    if (dropped) runtime::Object::Destroy(dropped.Get());
    dropped = {};
    Show(single ? SinglePlayerControls : TwoPlayerControls, true);
}

void GameUI::ShowControls(bool shown) {
    Show(TwoPlayerControls, shown);
    Show(SinglePlayerControls, shown);
}

void GameUI::OnUpdate() {
    // Escape acts on one state per press, settings before replay and replay before pause. With
    // settings open during a pause, the first press closes the panel and the second lifts the
    // pause.
    if (!KeyEmulation::GetKeyDown(runtime::input::KeyCode::Escape)) return;
    if (_inSettings) {
        Settings();
    } else if (!_inReplay) {
        Pause();
    } else if (IsRoundAuthority()) {
        Replay();
    } else {
        // A client watching the host's replay pauses only its own view, and only where there
        // is a pause menu to show.
        if (PauseMenu) PauseMenu->SetActive(!PauseMenu->ActiveSelf());
        Paused = PauseMenu && PauseMenu->ActiveSelf();
        SetBigText(Paused ? "Paused" : "");
    }
}

void GameUI::Lost(Wrestler* loser) {
    // When Lose() refuses the fall, no second WinCoroutine is started.
    if (!MatchState::Current.Lose()) return;
    StartRoutine(WinCoroutine(loser == LeftWrestler.Get() ? RightWrestler.Get() : LeftWrestler.Get()));
}

// A fall only nominates the other fighter. If left falls and right has also failed by the end of
// DecisionDelay, the result becomes a draw and nullptr is passed on.
runtime::Routine GameUI::WinCoroutine(Wrestler* winner) {
    co_await runtime::WaitForSeconds{MatchState::DecisionDelay};
    // The other fighter may have fallen too while the decision waited.
    const bool draw = winner->Locomotion->Failed;
    AnnounceResult(draw ? nullptr : winner);
    OnWinnerDetermined.Raise(draw ? nullptr : winner);
    co_await runtime::WaitForSecondsRealtime{MatchState::EndScreenDelay};
    // After a win under an open pause menu the end menu waits for the pause to lift.
    if (draw || !Paused) DisplayEndScreen();
}

void GameUI::WinnerClient(WinState winState) {
    // Set here because a client does not subscribe to falls; Pause needs it to bring back the
    // result text.
    RoundEnded = true;
    const MatchState::Side side = MatchState::WinnerSide(winState);
    Wrestler* winner = side == MatchState::Side::Left    ? LeftWrestler.Get()
                       : side == MatchState::Side::Right ? RightWrestler.Get()
                                                         : nullptr;
    AnnounceResult(winner);
    if (winner && !Paused) DisplayEndScreen();
}

// Decide runs before UpdateWins, so the texts show the counts as this result leaves them. The
// result text is stored because Pause, Replay and DisplayEndScreen put it back after other texts.
void GameUI::AnnounceResult(Wrestler* winner) {
    MatchState::Current.Decide(winner ? &winner->Name : nullptr);
    if (winner) {
        _winner = winner;
        UpdateWins();
        _winString = winner->Name + " wins!";
    } else {
        _winString = "Draw!";
    }
    SetBigText(_winString);
}

// Counts are looked up by name, so two fighters with the same name share one. A name without an
// entry leaves its text untouched.
void GameUI::UpdateWins() {
    for (auto [wrestler, text] : {std::pair{LeftWrestler, LeftWins}, std::pair{RightWrestler, RightWins}}) {
        const auto found = Wins.find(wrestler->Name);
        if (found != Wins.end() && text) text->SetText("Wins: " + std::to_string(found->second));
    }
}

void GameUI::DisplayEndScreen() {
    SetBigText(_winString);
    if (IsRoundAuthority()) Show(EndMenu, true);
    ShowControls(false);
    // An advert may follow: after 30 s of play against the computer, after 60 s otherwise; never
    // on a network client, whose match the host runs.
    if (IsRoundAuthority()) GameAds::TryShowAd(Bot::Enabled ? 30.0f : 60.0f);
}

// After a decided round, lifting the pause brings up the end menu that WinCoroutine held back, and
// the controls stay hidden. A client changes only its own screen and leaves the time scale alone.
void GameUI::Pause() {
    Paused = !Paused;
    Show(PauseMenu, Paused);
    SetBigText(Paused ? "Paused" : RoundEnded ? _winString : "");
    if (IsRoundAuthority()) {
        Show(EndMenu, !Paused && RoundEnded);
        ApplyTimeScale(Paused);
    }
    ShowControls(!Paused && !RoundEnded);
}

void GameUI::ApplyTimeScale(bool paused) {
    // With FullGame false the scale is 0 even when the pause is lifted.
    runtime::Time::SetTimeScale(paused || !FullGame ? 0 : SettingsManager::Current.GameSpeed);
}

void GameUI::Settings() {
    _inSettings = !_inSettings;
    Show(ContentRoot, !_inSettings);
    Show(SettingsMenu, _inSettings);
}

// Flips between the result screen and the replay. Recording stops before playback starts, and
// OnReplay is raised last, when the menus already match the new state.
void GameUI::Replay() {
    _inReplay = !_inReplay;
    if (IsRoundAuthority()) Show(EndMenu, !_inReplay);
    SetBigText(_inReplay ? "" : _winString);
    for (const Ref<runtime::ui::Button>& button : PauseButtons)
        if (button) button->GetObject().SetActive(!_inReplay);
    // The overlay carries the scrub area and the way back, which work without recording; only
    // its record button follows RecordingSupported (the overlay hides it).
    if (ReplayScreen) ReplayScreen->GetObject().SetActive(_inReplay);
    if (_inReplay) {
        if (ReplayManager::Instance) {
            ReplayManager::Instance->StopRecording();
            // A network client shows the host's playback through the pose stream.
            if (IsRoundAuthority()) ReplayManager::Instance->StartPlaying();
        }
        RecordButtonHandlers::PrepareForReplay();
    }
    OnReplay.Raise(_inReplay);
}

// Presets the opposite state so that the toggle lands on `value`. Replay(true) during a replay
// therefore repeats the entry steps and raises OnReplay again.
void GameUI::Replay(bool value) {
    _inReplay = !value;
    Replay();
}

void GameUI::Menu() {
    // The glide home and the rewind begin before the match is taken down.
    bool menuBuilt = false;
    for (int i = 0; i < runtime::SceneManager::SceneCount(); ++i)
        menuBuilt = menuBuilt || runtime::SceneManager::SceneName(i) == "Menu";
    if (!menuBuilt) runtime::Log::Info("GameUI", "no \"Menu\" scene is registered; starting a new match instead");
    Camera->Transition(menuBuilt ? "Menu" : "Game", MatchState::TransitionSpeed);
    Show(EndMenu, false);
    SetBigText("");
    // Continue skips this step, so wins carry over between rounds but not past a return to the
    // menu.
    MatchState::Current.ClearWins();
    Show(PauseMenu, false);
    if (auto* network = runtime::net::NetworkManager::Instance()) {
        network->Stop();
        // The game left is no longer offered on the local network.
        if (auto* discovery = network->GetComponent<runtime::net::NetworkDiscovery>()) discovery->StopDiscovery();
    }
}

void GameUI::Continue() {
    Camera->Transition("Game", MatchState::TransitionSpeed);
    Show(EndMenu, false);
    SetBigText("");
    OnNewRound.Raise();
}

void GameUI::SetBigText(const std::string& text) {
    if (BigText) BigText->SetText(text);
}

// Empty references are skipped, so callers can pass optional panels unchecked.
void GameUI::Show(const Ref<runtime::Object>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace Assets::Scripts
