#pragma once
// The computer opponent. It drives its fighter through the same two commands a player gives:
// it walks by the side the opponent is on, and attacks in bursts whose length depends on how far
// its left hand is from the opponent's chest.
#include "game/match/model/MatchState.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace Assets::Scripts {

class Wrestler;

class Bot : public runtime::Component {
public:
    /// A single-player match was chosen; outlives scene loads. (Hides Component::Enabled().)
    static inline bool& Enabled = MatchState::Current.BotEnabled;

    /// A scene's bot: its fields are set before the scene wakes, and it stays only in a
    /// single-player match.
    Bot() = default;
    /// A bot added to a live fighter that drives it in any match (a headless network match
    /// drives each side's own fighter with one).
    Bot(Assets::Scripts::Wrestler& wrestler, Assets::Scripts::Wrestler& opponent, bool mirrorWalk);

    runtime::Ref<Assets::Scripts::Wrestler> Wrestler;   ///< the fighter the bot drives
    runtime::Ref<Assets::Scripts::Wrestler> Opponent;
    /// For a bot on the fighter at the smaller x (bot-vs-bot matches only): it closes in by
    /// walking toward larger x, where the menu's bot, at the larger x, walks toward smaller x.
    bool MirrorWalk = false;

    /// Per frame: sets the walk direction and may start an attack burst.
    void OnUpdate();
    /// No attack burst is running.
    bool AbleToAttack() const { return _ableToAttack; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Walk();
    void DecideAttack();
    /// Attack for `delay` s of game time, then rest `delay` + `delay2` s (0: until the next frame).
    runtime::Routine AttackCycle(float delay, float delay2);

    bool _ableToAttack = true;
    bool _anyMatch = false;
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
