#include "launch/HeadlessMatch.h"

#include "game/match/GameUI.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "game/match/ReplayOpener.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/storage/Json.h"
#include "launch/MatchProbe.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Scenes {

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;
using Assets::Scripts::SettingsManager;
using Assets::Scripts::Wrestler;

namespace {

constexpr long MaxBootstrapFrames = 2000;
constexpr long MaxEndScreenFrames = 600;

/// Runs frames until `done` holds, at most `limit` of them; false when it never did.
bool FramesUntil(const HeadlessMatchOptions& options, long limit, const std::function<bool()>& done) {
    auto& app = runtime::Application::Instance();
    for (long i = 0; i < limit && !app.QuitRequested(); ++i) {
        if (done()) return true;
        app.Frame(options.FrameTime);
    }
    return done();
}

runtime::Json WinsJson() {
    runtime::Json wins = runtime::Json::object();
    for (const auto& [name, count] : GameUI::Wins) wins[name] = count;
    return wins;
}

constexpr long BootstrapFrames = 1000;  // far more than the scene needs to bring its objects up

// Runs frames until the scene's replay manager is enabled.
ReplayManager& AwaitReplayManager(runtime::Application& app, float frameTime) {
    for (long i = 0; i < BootstrapFrames && !ReplayManager::Instance; ++i) app.Frame(frameTime);
    if (!ReplayManager::Instance) throw std::runtime_error("the match scene has no replay manager");
    return *ReplayManager::Instance;
}

// The settings are read when the round starts, so the threshold goes in afterwards, the way the
// settings slider changes it.
void ApplyDismemberThreshold(runtime::Application& app, const HeadlessMatchOptions& options) {
    for (long i = 0; i < BootstrapFrames && !GameUI::Instance; ++i) app.Frame(options.FrameTime);
    SettingsManager::Current.DismemberThreshold = options.DismemberThreshold;
    SettingsManager::OnDismemberChanged.Raise(options.DismemberThreshold);
}

// The walk drives and the scripted player play the left fighter; whoever drives the other (a
// bot, or nobody) is the scene's business.
void AttachPlayer(const HeadlessMatchOptions& options) {
    using Control = HeadlessMatchOptions::Control;
    if (options.Drive != Control::Forward && options.Drive != Control::Back && options.Drive != Control::Player) return;
    Wrestler* left = nullptr;
    for (Wrestler* w : runtime::Object::FindObjectsOfType<Wrestler>())
        if (!left || w->Locomotion->Hips->Position().x < left->Locomotion->Hips->Position().x) left = w;
    if (!left) return;
    auto& player = runtime::Object::Create("ScriptedPlayer").AddComponent<ScriptedPlayer>();
    player.Fighter = left;
    player.Plan = options.Drive == Control::Player ? options.Plan
                  : options.Drive == Control::Forward ? PlayerPlan{.Walking = PlayerPlan::Walk::Forward}
                                                      : PlayerPlan{.Walking = PlayerPlan::Walk::Back};
}

MatchProbe& AttachProbe(const HeadlessMatchOptions& options) {
    auto& probe = runtime::Object::Create("MatchProbe").AddComponent<MatchProbe>();
    probe.TrackInterval = options.TrackInterval;
    probe.ListBlows = options.ListBlows;
    return probe;
}

}  // namespace

std::string RunHeadlessMatch(const HeadlessMatchOptions& options) {
    auto& app = runtime::Application::Instance();
    runtime::SceneManager::LoadScene("Game");
    app.Frame(options.FrameTime);  // the scene loads at the end of this frame
    MatchProbe& probe = AttachProbe(options);
    AttachPlayer(options);
    ReplayManager& replay = AwaitReplayManager(app, options.FrameTime);
    replay.StartRecording();  // the match controller restarts it at its own start
    if (options.DismemberThreshold > 0) ApplyDismemberThreshold(app, options);
    const double start = runtime::Time::GameTime();
    while (runtime::Time::GameTime() - start < options.Seconds && !probe.AnyFailed() && !app.QuitRequested())
        app.Frame(options.FrameTime);
    if (!options.SaveReplay.empty()) Assets::Scripts::ReplayFile::Save(replay.ActiveReplay, options.SaveReplay);
    return probe.Report(options.Seed, runtime::Time::GameTime() - start);
}

std::string RunHeadlessReplay(const std::string& path, float frameTime) {
    const auto refused = std::make_shared<std::optional<std::string>>();
    Assets::Scripts::ReplayOpener::Create(Assets::Scripts::ReplayFile::Load(path),
                                          [refused](const std::string& reason) { *refused = reason; });
    auto& app = runtime::Application::Instance();
    runtime::SceneManager::LoadScene("Game");
    app.Frame(frameTime);
    ReplayManager& manager = AwaitReplayManager(app, frameTime);
    for (long i = 0; i < BootstrapFrames && !manager.Play && !*refused; ++i) app.Frame(frameTime);
    // Never the live round reported as if it were the file.
    if (*refused) throw Assets::Scripts::ReplayFileError(fmt::format("replay {}: {}", path, **refused));
    if (!manager.Play) throw std::runtime_error(fmt::format("replay {}: the match scene never opened it", path));
    manager.LoopReplay = false;  // once through, then it holds at the last frame
    const std::size_t frames = manager.ActiveReplay.FrameCount();
    // Generous: game speed and late frames make playback slower than one frame per rendered frame.
    const long limit = static_cast<long>(frames) * 100 + BootstrapFrames;
    long rendered = 0;
    while (frames > 0 && manager.CurrentFrame + 1 < static_cast<std::int32_t>(frames) && rendered < limit) {
        app.Frame(frameTime);
        ++rendered;
    }
    return fmt::format(R"({{"replay":"{}","frames":{},"duration":{:.3f},"rendered_frames":{},"finished":{}}})", path, frames,
                       manager.ActiveReplay.Duration(runtime::Time::FixedDeltaTime()), rendered,
                       manager.CurrentFrame + 1 == static_cast<std::int32_t>(frames));
}

}  // namespace Scenes

namespace Scenes {

std::string RoundReport(const MatchProbe& probe, unsigned seed, double seconds, const RoundResult& result,
                        const runtime::Json& extra) {
    runtime::Json line = runtime::Json::parse(probe.Report(seed, seconds));
    line["round"] = result.Round;
    line["winner"] = result.Winner ? runtime::Json(result.Winner->Name) : runtime::Json();
    line["draw"] = result.Decided && !result.Winner;
    line["decided"] = result.Decided;
    line["wins"] = WinsJson();
    line.update(extra);
    return line.dump();
}

void RunHeadlessRounds(const HeadlessMatchOptions& options, int rounds, const std::function<void(const std::string&)>& emit) {
    auto& app = runtime::Application::Instance();
    GameUI::Wins.clear();
    runtime::SceneManager::LoadScene("Game");
    runtime::Ref<GameUI> previous;
    int draws = 0, undecided = 0, played = 0;
    // Outlives each round: a controller may still decide during the glide out of an undecided round.
    Wrestler* winner = nullptr;
    for (int round = 1; round <= rounds && !app.QuitRequested(); ++round) {
        // The round is up once the bootstrap has started the new controller.
        if (!FramesUntil(options, MaxBootstrapFrames, [&] { return GameUI::Instance && !previous; })) break;
        GameUI& game = *GameUI::Instance;
        previous = &game;
        MatchProbe& probe = AttachProbe(options);
        AttachPlayer(options);
        if (options.DismemberThreshold > 0) ApplyDismemberThreshold(app, options);
        winner = nullptr;
        game.OnWinnerDetermined.Add([&winner](Wrestler* w) { winner = w; });
        const double start = runtime::Time::GameTime();
        while (!GameUI::WinnerDetermined && (GameUI::RoundEnded || runtime::Time::GameTime() - start < options.Seconds) &&
               !app.QuitRequested())
            app.Frame(options.FrameTime);
        const double seconds = runtime::Time::GameTime() - start;
        const bool decided = GameUI::WinnerDetermined;
        if (decided) FramesUntil(options, MaxEndScreenFrames, [&] { return game.EndMenu->ActiveSelf(); });
        emit(RoundReport(probe, options.Seed == 0 ? 0 : options.Seed + round - 1, seconds,
                         {.Round = round, .Winner = winner, .Decided = decided}));
        if (!options.SaveReplay.empty() && ReplayManager::Instance)
            Assets::Scripts::ReplayFile::Save(ReplayManager::Instance->ActiveReplay, options.SaveReplay);
        ++played;
        draws += decided && !winner;
        undecided += !decided;
        if (round < rounds) game.Continue();
    }
    runtime::Json summary;
    summary["rounds"] = played;
    summary["wins"] = WinsJson();
    summary["draws"] = draws;
    summary["undecided"] = undecided;
    emit(summary.dump());
}

}  // namespace Scenes
