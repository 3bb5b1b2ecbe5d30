#pragma once
// The match interface of "Game". Every round is a fresh load of the scene, so a GameUI lives for
// one round; what must outlive it lives in MatchState, whose rules this component drives from the
// fighters' falls and the buttons and whose members it names below. It runs the health bars,
// win counts, the central text, pause, settings, replay and the end-of-round menu.
#include "game/frame/IOnStart.h"
#include "game/match/model/MatchState.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <string>
#include <vector>

namespace runtime::ui {
class Button;
class CanvasGroup;
class EventTrigger;
class Image;
class Text;
}  // namespace runtime::ui

namespace Assets::Scripts {

class GameCamera;
class Wrestler;

class GameUI : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    using GameDelegate = std::function<void(GameUI* game)>;
    using WrestlerDelegate = std::function<void(Wrestler* wrestler)>;

    runtime::Ref<runtime::ui::Image> LeftHealth;
    runtime::Ref<Wrestler> LeftWrestler;
    runtime::Ref<runtime::ui::Text> LeftWins;
    runtime::Ref<runtime::ui::Image> RightHealth;
    runtime::Ref<Wrestler> RightWrestler;
    runtime::Ref<runtime::ui::Text> RightWins;
    runtime::Ref<runtime::ui::Text> BigText;  ///< "Paused", the round result, or empty
    runtime::Ref<runtime::Object> EndMenu;
    runtime::Ref<runtime::Object> PauseMenu;
    runtime::Ref<runtime::Object> SettingsMenu;   ///< may be empty while no panel is built
    runtime::Ref<runtime::ui::CanvasGroup> ReplayScreen;  ///< may be empty
    runtime::Ref<runtime::Object> ContentRoot;    ///< hidden while the settings panel is open
    runtime::Ref<GameCamera> Camera;
    runtime::Ref<runtime::Object> TwoPlayerControls;
    runtime::Ref<runtime::Object> SinglePlayerControls;
    runtime::Ref<runtime::Object> ConnectionIssues;
    runtime::Ref<runtime::ui::Button> ContinueButton;
    runtime::Ref<runtime::ui::Button> ReplayButton;  ///< may be empty
    std::vector<runtime::Ref<runtime::ui::Button>> MenuButtons;
    std::vector<runtime::Ref<runtime::ui::Button>> PauseButtons;
    runtime::Ref<runtime::ui::Button> SettingsButton;      ///< may be empty
    runtime::Ref<runtime::ui::EventTrigger> RecordButton;  ///< may be empty; else at least two entries
    runtime::Ref<runtime::ui::Text> LoadingText;

    static runtime::Ref<GameUI> Instance;  ///< the controller of the loaded match scene
    // The match state under the names the match interface has always had.
    static inline std::map<std::string, std::int32_t>& Wins = MatchState::Current.Wins;
    static inline bool& MultiPlayerGame = MatchState::Current.MultiPlayerGame;
    static inline bool& FullGame = MatchState::Current.FullGame;
    static inline bool& RecordingSupported = MatchState::Current.RecordingSupported;
    static inline bool& RoundEnded = MatchState::Current.RoundEnded;
    static inline bool& WinnerDetermined = MatchState::Current.WinnerDetermined;
    static runtime::Event<GameUI*> OnGameReady;

    runtime::Event<Wrestler*> OnWinnerDetermined;  ///< the winner, or nullptr for a draw
    runtime::Event<bool> OnReplay;                 ///< the new replay state
    runtime::Event<> OnNewRound;
    bool Paused = false;

    void OnStart() override;
    /// Per frame: the back key.
    void OnUpdate();
    /// A fall: the first one of the round ends it.
    void Lost(Wrestler* loser);
    void UpdateWins();
    void DisplayEndScreen();
    void Pause();
    void Settings();
    void Replay();
    void Replay(bool value);
    void Menu();
    void Continue();
    /// Network client: shows the host's result (the client's own fighter is on the left).
    void WinnerClient(WinState winState);
    /// Decides rounds here: any device outside network play, else only the host.
    static bool IsRoundAuthority() { return MatchState::Current.IsRoundAuthority(); }
    /// This round's winner once decided; nullptr before and after a draw.
    Wrestler* Winner() const { return _winner.Get(); }

    const std::string& WinString() const { return _winString; }
    bool InReplay() const { return _inReplay; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::Routine WinCoroutine(Wrestler* winner);
    void WireButtons();
    void ChooseControls();
    void ShowControls(bool shown);
    void SetBigText(const std::string& text);
    /// The round's result on the central text and in the win counts; nullptr for a draw.
    void AnnounceResult(Wrestler* winner);
    static void ApplyTimeScale(bool paused);
    static void Show(const runtime::Ref<runtime::Object>& object, bool shown);

    std::string _winString;
    runtime::Ref<Wrestler> _winner;
    bool _inReplay = false;
    bool _inSettings = false;
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
