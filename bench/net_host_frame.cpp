// What network play costs the host: the mean frame time of a hosted match with one connected
// client streaming its updates, against the same match with no network in the same run; the
// wire bytes per second each way (counted on the client's transport, headers and acknowledgements
// included); the heap allocations of each state message the host sends; and what the host sends
// to a client that floods it with update commands, against one that keeps to the update rate.
#include "game/match/GameUI.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/wrestler/Bot.h"
#include "runtime/app/Application.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/Transport.h"
#include "scenes/Scenes.h"

#include "CountingAllocator.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

using namespace runtime::net;
using Assets::Scripts::GameUI;
using Assets::Scripts::NetworkPlayer;

constexpr float FrameTime = 0.01f;  // s of real time per frame, as the game sees it
constexpr int WarmFrames = 150;
constexpr int MeasuredFrames = 600;
constexpr int StateMessages = 1000;

/// A client that does what the game's client does on the wire: one CmdUpdate for its player
/// every 0.03 s, and it takes whatever arrives. A flooding one sends `FloodPerFrame` every frame.
class StreamingClient final : public TransportListener {
public:
    explicit StreamingClient(std::uint16_t port, int floodPerFrame = 0)
        : _transport(Transport::Connect("127.0.0.1", port, {.TimeoutMs = 5000, .MaxPeers = 1})),
          _floodPerFrame(floodPerFrame) {}
    NetId Own = 0;

    void Tick(int frame) {
        const int commands = _floodPerFrame > 0 ? _floodPerFrame : frame % 3 == 0;
        for (int i = 0; Own != 0 && i < commands; ++i) {
            PayloadWriter command;
            WriteCallHeader(command, MessageKind::Command, Own, CallRegistry::IdOf(NetworkPlayer::TypeName, "CmdUpdate"));
            _transport->Send(_host, command.Bytes());
        }
        _transport->Service(*this);
        _transport->Flush();
    }
    TransportTraffic Traffic() const { return _transport->Traffic(); }

private:
    void OnPeerConnected(PeerId peer) override { _host = peer; }
    void OnPeerDisconnected(PeerId, DisconnectReason) override {}
    void OnPeerMessage(PeerId, std::span<const std::uint8_t> bytes) override {
        PayloadReader reader(bytes);
        const MessageHeader header = ReadHeader(reader);
        if (header.Kind == MessageKind::Spawn && header.Owned) Own = header.Object;
    }
    std::unique_ptr<Transport> _transport;
    int _floodPerFrame;
    PeerId _host = 0;
};

using Clock = std::chrono::steady_clock;

double MeanFrameSeconds(runtime::Application& app, const std::function<void(int)>& eachFrame) {
    for (int i = 0; i < WarmFrames; ++i) eachFrame(i), app.Frame(FrameTime);
    const auto start = Clock::now();
    for (int i = 0; i < MeasuredFrames; ++i) eachFrame(i), app.Frame(FrameTime);
    return std::chrono::duration<double>(Clock::now() - start).count() / MeasuredFrames;
}

double LocalMatchFrame() {
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    GameUI::MultiPlayerGame = false;
    Scenes::RegisterAll({.Seed = 0});
    runtime::SceneManager::LoadScene("Game");
    return MeanFrameSeconds(app, [](int) {});
}

struct Hosted {
    double FrameSeconds = 0;
    double HostToClientBytesPerSecond = 0, ClientToHostBytesPerSecond = 0;
    double AllocationsPerStateMessage = 0;
};

Hosted HostedMatchFrame(int floodPerFrame = 0) {
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    GameUI::MultiPlayerGame = true;
    Scenes::RegisterAll({.Seed = 0});
    NetworkManager& network = Assets::Scripts::EnsureNetworkManager(runtime::SceneManager::ActiveScene());
    network.Settings.BindAddress = "127.0.0.1";
    network.Settings.Port = 0;
    network.StartHost();
    runtime::SceneManager::LoadScene("Game");
    StreamingClient client(network.ServerPort(), floodPerFrame);
    for (int i = 0; i < 2000 && (client.Own == 0 || runtime::Time::TimeScale() == 0); ++i) client.Tick(i), app.Frame(FrameTime);
    if (client.Own == 0) throw std::runtime_error("the client never joined");

    Hosted result;
    const TransportTraffic before = client.Traffic();
    result.FrameSeconds = MeanFrameSeconds(app, [&](int frame) { client.Tick(frame); });
    const TransportTraffic after = client.Traffic();
    const double seconds = (WarmFrames + MeasuredFrames) * FrameTime;
    result.HostToClientBytesPerSecond = (after.ReceivedBytes - before.ReceivedBytes) / seconds;
    result.ClientToHostBytesPerSecond = (after.SentBytes - before.SentBytes) / seconds;

    NetworkPlayer* own = nullptr;
    for (NetworkIdentity* identity : network.Objects())
        if (identity->IsOwner()) own = identity->GetComponent<NetworkPlayer>();
    long allocations = 0;
    for (int i = 0; i < StateMessages; ++i) {
        const long start = bench::Allocations;
        own->RpcUpdate(100);
        allocations += bench::Allocations - start;
        network.Poll();
        client.Tick(1);
    }
    result.AllocationsPerStateMessage = static_cast<double>(allocations) / StateMessages;
    GameUI::MultiPlayerGame = false;
    return result;
}

void BM_HostFrameWithOneClient(benchmark::State& state) {
    Assets::Scripts::Bot::Enabled = false;
    double local = 0;
    Hosted hosted;
    for (auto _ : state) {
        local += LocalMatchFrame();
        const Hosted run = HostedMatchFrame();
        hosted.FrameSeconds += run.FrameSeconds;
        hosted.HostToClientBytesPerSecond += run.HostToClientBytesPerSecond;
        hosted.ClientToHostBytesPerSecond += run.ClientToHostBytesPerSecond;
        hosted.AllocationsPerStateMessage += run.AllocationsPerStateMessage;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["local_frame_ms"] = 1000 * local / n;
    state.counters["hosted_frame_ms"] = 1000 * hosted.FrameSeconds / n;
    state.counters["hosted_over_local"] = hosted.FrameSeconds / local;
    state.counters["host_to_client_B_per_s"] = hosted.HostToClientBytesPerSecond / n;
    state.counters["client_to_host_B_per_s"] = hosted.ClientToHostBytesPerSecond / n;
    state.counters["allocs_per_state_msg"] = hosted.AllocationsPerStateMessage / n;
}
BENCHMARK(BM_HostFrameWithOneClient)->Unit(benchmark::kMillisecond)->Iterations(3);

// 20 update commands a frame, 2,000 a second: as fast as a client's frames let it send.
void BM_HostUnderUpdateCommandFlood(benchmark::State& state) {
    Assets::Scripts::Bot::Enabled = false;
    double steady = 0, flooded = 0;
    for (auto _ : state) {
        steady += HostedMatchFrame().HostToClientBytesPerSecond;
        flooded += HostedMatchFrame(20).HostToClientBytesPerSecond;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["steady_host_to_client_B_per_s"] = steady / n;
    state.counters["flooded_host_to_client_B_per_s"] = flooded / n;
    state.counters["flooded_over_steady"] = flooded / steady;
}
BENCHMARK(BM_HostUnderUpdateCommandFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
