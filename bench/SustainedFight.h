#pragma once
// A bot-vs-bot round that goes on for as long as a bench measures: health never drops and a
// fighter low on the canvas is not counted as fallen, so both bots keep walking, punching and
// drawing blood long after a normal round would have ended. A ring-out or a lost head still
// ends it; Fighting() tells, and LastingFights() passes over the seeds where that happens.
// Include it in the one source file of a bench program.
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerDamage.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "scenes/Scenes.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace bench {

class SustainedFight {
public:
    static constexpr float FrameTime = 1.0f / 60;  // s of real time per frame

    /// Loads "Game" with a bot on each side, the fighters nudged by `seed`, and runs frames until
    /// both fighters are in the ring (counted in Frames()).
    SustainedFight(runtime::Application& app, unsigned seed) : _app(app) {
        Assets::Scripts::Bot::Enabled = true;
        Scenes::RegisterAll({.Seed = seed, .BotVsBot = true});
        runtime::SceneManager::LoadScene("Game");
        while (_fighters.size() < 2) {
            if (_frames > MaxStartFrames) throw std::runtime_error("the match scene never brought both fighters up");
            Frame();
            _fighters = runtime::Object::FindObjectsOfType<Assets::Scripts::Wrestler>();
        }
        for (Assets::Scripts::Wrestler* fighter : _fighters) {
            fighter->Damage->DamageMultiplier = 0;
            fighter->Locomotion->AbleToFall = false;
        }
    }
    ~SustainedFight() { Assets::Scripts::Bot::Enabled = false; }
    SustainedFight(const SustainedFight&) = delete;
    SustainedFight& operator=(const SustainedFight&) = delete;

    void Frame() {
        _app.Frame(FrameTime);
        ++_frames;
    }
    /// Frames run since the scene was asked for.
    long Frames() const { return _frames; }
    /// Neither fighter has failed.
    bool Fighting() const {
        for (const Assets::Scripts::Wrestler* fighter : _fighters)
            if (fighter->Locomotion->Failed) return false;
        return true;
    }

private:
    static constexpr long MaxStartFrames = 600;  // the scene brings up an object or a hook per frame

    runtime::Application& _app;
    std::vector<Assets::Scripts::Wrestler*> _fighters;
    long _frames = 0;
};

template <class T> struct LastingFight {
    unsigned Seed;
    T Result;
};

/// Runs `measure(fight)` on sustained fights of seeds 1, 2, ... and keeps what it returns for the
/// first `count` fights still on when it returned; the seeds whose fight ended are passed over.
/// Each fight has an application of its own, so a seed plays as it does in a run of its own.
template <class Measure>
auto LastingFights(int count, Measure measure) {
    using Result = decltype(measure(std::declval<SustainedFight&>()));
    constexpr unsigned MaxSeed = 40;
    std::vector<LastingFight<Result>> kept;
    for (unsigned seed = 1; static_cast<int>(kept.size()) < count; ++seed) {
        if (seed > MaxSeed) throw std::runtime_error("too few fights lasted the whole window");
        runtime::Application app({.Headless = true, .DataDirectory = {}});
        SustainedFight fight(app, seed);
        Result result = measure(fight);
        if (fight.Fighting()) kept.push_back({seed, std::move(result)});
    }
    return kept;
}

}  // namespace bench
