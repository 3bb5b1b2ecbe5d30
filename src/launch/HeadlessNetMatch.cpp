#include "launch/HeadlessNetMatch.h"

#include "game/match/GameUI.h"
#include "game/multiplayer/HostWatch.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/app/Application.h"
#include "runtime/app/CommandLine.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "launch/HeadlessMatch.h"
#include "launch/MatchProbe.h"
#include "launch/NetPlayProbe.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

namespace Scenes {

using Assets::Scripts::GameUI;
using Assets::Scripts::NetworkPlayer;
using Assets::Scripts::WinState;

JoinAddress ParseJoinAddress(const std::string& text) {
    const auto colon = text.rfind(':');
    const auto fail = [&] {
        return runtime::CommandLineError(
            fmt::format("option '--join' needs HOST:PORT with a port 1..65535 (e.g. 192.168.1.20:7777), not '{}'", text));
    };
    if (colon == std::string::npos || colon == 0) throw fail();
    const std::string host = text.substr(0, colon);
    const bool hostOk = std::ranges::all_of(host, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
    unsigned port = 0;
    const char* first = text.data() + colon + 1;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, port);
    if (!hostOk || first == last || error != std::errc() || end != last || port < 1 || port > 65535) throw fail();
    return {host, static_cast<std::uint16_t>(port)};
}

namespace {

/// Frames at real time, about a hundred a second.
class RealTimeFrames {
public:
    void Next() {
        using namespace std::chrono;
        std::this_thread::sleep_until(_last + milliseconds(10));
        const auto now = steady_clock::now();
        const float dt = std::min(duration<float>(now - _last).count(), runtime::Time::MaxFrameTime);
        _last = now;
        runtime::Application::Instance().Frame(dt);
    }
    /// Runs frames until `done` holds or `seconds` of real time pass; false on timeout.
    bool Until(double seconds, const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end || runtime::Application::Instance().QuitRequested()) return false;
            Next();
        }
        return true;
    }

private:
    std::chrono::steady_clock::time_point _last = std::chrono::steady_clock::now();
};

/// The player object of the other side, bound to this match, or nullptr.
const NetworkPlayer* OtherPlayer(const runtime::net::NetworkManager& network) {
    for (const auto* identity : network.Objects())
        if (const auto* player = identity->GetComponent<NetworkPlayer>(); player && !identity->IsOwner()) return player;
    return nullptr;
}

/// The round's result as the host sees it; nullopt while undecided.
std::optional<WinState> Result(const GameUI& game, bool host) {
    if (!GameUI::WinnerDetermined) return std::nullopt;
    // Each device shows its own fighter on the left, so the host's fighter is on the right here.
    return Assets::Scripts::WinStateFor(game.Winner(), host ? game.LeftWrestler.Get() : game.RightWrestler.Get());
}

runtime::Json ResultJson(std::optional<WinState> result) {
    if (!result) return {};
    switch (*result) {
    case WinState::HostWon: return "HostWon";
    case WinState::ClientWon: return "ClientWon";
    case WinState::Draw: return "Draw";
    }
    return {};
}

void StartNetwork(const HeadlessNetOptions& options) {
    auto& network = Assets::Scripts::EnsureNetworkManager(runtime::SceneManager::ActiveScene());
    network.Settings.Port = options.Port;
    if (options.Host) {
        network.StartHost();
        // Offered on the local network as from the menu; a second host on this machine
        // cannot take the discovery port, which only costs the offer.
        if (auto* discovery = network.GetComponent<runtime::net::NetworkDiscovery>())
            runtime::Log::Guarded("net", [&] { discovery->AdvertiseServer(); });
    } else {
        network.StartClient(options.Address, options.Port);
    }
    Assets::Scripts::Bot::Enabled = false;
    GameUI::MultiPlayerGame = true;
    runtime::SceneManager::LoadScene("Game");
}

void DriveOwnFighter(GameUI& game) {
    // Every device shows its own fighter on the left, at the smaller x.
    game.LeftWrestler->GetObject().AddComponent<Assets::Scripts::Bot>(*game.LeftWrestler, *game.RightWrestler, true);
}

}  // namespace

void RunHeadlessNetMatch(const HeadlessNetOptions& options, const std::function<void(const std::string&)>& emit) {
    StartNetwork(options);
    auto& network = *runtime::net::NetworkManager::Instance();
    const std::string role = options.Host ? "host" : "client";
    RealTimeFrames frames;
    runtime::Ref<GameUI> previous;
    int played = 0, draws = 0, undecided = 0;
    std::map<std::string, int> results;
    bool otherSideGone = false;
    // The wire totals over the rounds played, read while still connected.
    runtime::net::TransportTraffic trafficStart, trafficEnd;
    auto playStart = std::chrono::steady_clock::now(), playEnd = playStart;
    runtime::Object& watcher = runtime::Object::Create("NetPlayProbe");
    runtime::Object::DontDestroyOnLoad(watcher);
    const auto& netPlay = watcher.AddComponent<NetPlayProbe>();
    std::optional<runtime::net::DisconnectReason> hostLost;
    const runtime::EventHandle onHostLost =
        network.OnClientDisconnect.Add([&](runtime::net::DisconnectReason reason) { hostLost = reason; });
    // Whichever way this returns, the manager outlives the flag the handler sets.
    const struct Unsubscribe {
        runtime::net::NetworkManager& Network;
        runtime::EventHandle Handle;
        ~Unsubscribe() { Network.OnClientDisconnect.Remove(Handle); }
    } unsubscribe{network, onHostLost};
    for (int round = 1; round <= options.Rounds && !otherSideGone; ++round) {
        const auto roundUp = [&] {
            return hostLost || (GameUI::Instance && GameUI::Instance != previous.Get() && OtherPlayer(network));
        };
        if (!frames.Until(options.WaitSeconds, roundUp) && !hostLost)
            throw std::runtime_error(options.Host ? "no player joined" : "could not join the host's match");
        // A host that cannot be reached (learnt at the connection's timeout), turns this client
        // away, or goes before the round is up: said as the menu would.
        if (hostLost && round == 1)
            throw std::runtime_error(*hostLost == runtime::net::DisconnectReason::TimedOut
                                         ? fmt::format("could not reach the host at {}:{}", options.Address, options.Port)
                                         : Assets::Scripts::HostWatch::Message(*hostLost));
        if (hostLost) {
            otherSideGone = true;
            break;
        }
        GameUI& game = *GameUI::Instance;
        previous = &game;
        if (round == 1) {
            trafficStart = network.Traffic();
            playStart = std::chrono::steady_clock::now();
        }
        DriveOwnFighter(game);
        auto& probe = runtime::Object::Create("MatchProbe").AddComponent<MatchProbe>();
        bool movedOn = false;  // a client's undecided round ends when the host moves on
        const runtime::EventHandle onNewRound = game.OnNewRound.Add([&movedOn] { movedOn = true; });
        const double start = runtime::Time::GameTime();
        const auto roundOver = [&] {
            otherSideGone = !OtherPlayer(network);
            const bool timedOut = !GameUI::RoundEnded && runtime::Time::GameTime() - start > options.Seconds;
            return GameUI::WinnerDetermined || otherSideGone || movedOn || (options.Host && timedOut);
        };
        frames.Until(1e9, roundOver);
        // The host's next round may come after this round's report: it must not reach a gone flag.
        if (previous) previous->OnNewRound.Remove(onNewRound);
        const double seconds = runtime::Time::GameTime() - start;
        if (!otherSideGone) {
            trafficEnd = network.Traffic();
            playEnd = std::chrono::steady_clock::now();
        }
        const std::optional<WinState> result = Result(game, options.Host);
        const runtime::Json extra = {{"role", role}, {"result", ResultJson(result)}};
        emit(RoundReport(probe, 0, seconds, {.Round = round, .Winner = game.Winner(), .Decided = result.has_value()}, extra));
        ++played;
        draws += result == WinState::Draw;
        undecided += !result;
        if (result) ++results[ResultJson(result).get<std::string>()];
        // Reported at the decision: a client that leaves after its last round clears the wins.
        if (result && options.Host) frames.Until(5, [&] { return game.EndMenu->ActiveSelf(); });
        if (options.Host && round < options.Rounds && !otherSideGone) game.Continue();
    }
    const double wall = std::max(std::chrono::duration<double>(playEnd - playStart).count(), 1e-3);
    const auto perSecond = [&](std::uint64_t end, std::uint64_t start) {
        return end < start ? 0.0 : std::round(static_cast<double>(end - start) / wall);
    };
    runtime::Json summary = {{"role", role},
                             {"rounds", played},
                             {"results", results},
                             {"draws", draws},
                             {"undecided", undecided},
                             {"other_side_left", otherSideGone},
                             {"sent_bytes_per_s", perSecond(trafficEnd.SentBytes, trafficStart.SentBytes)},
                             {"received_bytes_per_s", perSecond(trafficEnd.ReceivedBytes, trafficStart.ReceivedBytes)},
                             {"seconds", wall}};
    summary.update(netPlay.Report());
    runtime::Object::Destroy(&watcher);
    emit(summary.dump());
    // A parting frame or two lets the other side hear the disconnect rather than time out.
    network.Stop();
    for (int i = 0; i < 3; ++i) frames.Next();
}

}  // namespace Scenes
