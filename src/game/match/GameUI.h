#pragma once
// The match controller. Every round is a fresh load of "Game", so a GameUI lives for one round;
// what must outlive a round, or be read before a controller exists, lives in the static match
// state below. It decides the round at the first fall, counts wins per fighter name, and runs
// the interface: health bars, win counts, the central text, pause and the end-of-round menu.
#include "game/frame/IOnStart.h"
#include "game/multiplayer/WinState.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <cstdint>
#include <map>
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

    static runtime::Ref<GameUI> Instance;            ///< the controller of the loaded match scene
    static std::map<std::string, std::int32_t> Wins; ///< wins per wrestler name, across rounds
    static bool MultiPlayerGame;     ///< a local-network game is running
    static bool FullGame;            ///< both sides of the match are present
    static bool RecordingSupported;  ///< screen recording works (false for good after a failure)
    static bool RoundEnded;          ///< the round now played has ended
    static bool WinnerDetermined;    ///< the round's result is known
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
    static bool IsRoundAuthority();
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
    void CountWin(const Wrestler& winner);
    static void ApplyTimeScale(bool paused);
    static void Show(const runtime::Ref<runtime::Object>& object, bool shown);

    std::string _winString;
    runtime::Ref<Wrestler> _winner;
    bool _inReplay = false;
    bool _inSettings = false;
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
