// A client in a real match against a hostile host: a raw host that spawns the two player objects,
// streams well-formed states and then sends Payloads fuzzed RPCs, PerFrame a frame: mutated
// payloads of every call and well-formed ones with values no game would send (splashes of huge
// magnitude, sounds nobody has, results out of range, bodies far away, counts that disagree).
// The client's malformed limit is lifted so that it keeps reading. Reports the client's mean and
// worst frame time while fuzzed against the same client fed only states, in the same run. Meant
// for the sanitizer build too (build/test/bench/net_hostile_host), where a report stops the run.
#include "game/match/GameUI.h"
#include "game/multiplayer/NetworkPlayer.h"
#include "game/multiplayer/NetworkSetup.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/wrestler/Wrestler.h"
#include "runtime/app/Application.h"
#include "runtime/core/Log.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Transform.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/Transport.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <limits>
#include <random>
#include <ranges>

namespace {

using namespace runtime::net;
using Assets::Scripts::GameUI;
using Assets::Scripts::NetworkPlayer;
using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

// Plays the host's side of a match over loopback so that a real client can be timed while it reads
// fuzzed calls. Once the client connects, HostileHost spawns two objects; the benchmark then runs
// frames until both are bound to wrestlers, and after that it sends what Fuzzer produces. The host
// is polled by hand between the client's frames, in the same loop. Payloads / PerFrame gives the
// length of the fuzzed run: 100,000 / 100 = 1,000 frames.
constexpr int Payloads = 100'000;
constexpr int PerFrame = 100;
constexpr int QuietFrames = 300;
constexpr NetId HostObject = 1, ClientObject = 2;

class HostileHost final : public TransportListener {
public:
    // Port 0 lets the system choose a free port, so the client has to be given the result of
    // Port().
    HostileHost() : _transport(Transport::Listen("127.0.0.1", 0, {.TimeoutMs = 5000, .MaxPeers = 1})) {}
    std::uint16_t Port() const { return _transport->LocalPort(); }
    // 0 stands for no peer, which is why OnPeerDisconnected puts it back.
    bool Connected() const { return _peer != 0; }
    void Poll() {
        // Service runs the listener callbacks, so the spawns sent from OnPeerConnected go out with
        // the Flush that follows.
        _transport->Service(*this);
        _transport->Flush();
    }
    void Send(const PayloadWriter& frame) { _transport->Send(_peer, frame.Bytes()); }

private:
    void OnPeerConnected(PeerId peer) override {
        // Must be set before the loop, since Send addresses its frames to _peer.
        _peer = peer;
        for (auto [object, owned] : {std::pair{HostObject, false}, std::pair{ClientObject, true}}) {
            PayloadWriter spawn;
            WriteSpawn(spawn, object, owned);
            Send(spawn);
        }
    }
    void OnPeerDisconnected(PeerId, DisconnectReason) override { _peer = 0; }
    void OnPeerMessage(PeerId, std::span<const std::uint8_t>) override {}

    std::unique_ptr<Transport> _transport;
    PeerId _peer = 0;
};

// The position in this list is the call number that Fuzzer::Write switches on, so a name added or
// moved here needs its case changed there. The last one, RpcOnWinner, is handled by default.
const char* const Rpcs[] = {"RpcUpdate", "RpcNewRound", "RpcReplay", "RpcBloodOneShot", "RpcPlaySound", "RpcOnWinner"};

class Fuzzer {
public:
    explicit Fuzzer(std::size_t parts) : _parts(parts) {}

    /// A frame for one of the calls, on one of the objects: well-formed but extreme, or mutated.
    PayloadWriter Next() {
        const std::size_t call = _rng() % std::size(Rpcs);
        PayloadWriter frame;
        // The header goes straight into the frame and is not mutated: the damage stays in the
        // arguments, and the message still names one of the calls on one of the two spawned
        // objects.
        WriteCallHeader(frame, MessageKind::Rpc, _rng() % 2 ? HostObject : ClientObject,
                        CallRegistry::IdOf(NetworkPlayer::TypeName, Rpcs[call]));
        PayloadWriter payload;
        Write(call, payload);
        Bytes bytes(payload.Bytes().begin(), payload.Bytes().end());
        // m starts at 0, 1 or 2 and a coin is tossed before each mutation, so about a third of the
        // payloads are altered (2/3 * 1/2) and about one in twelve is altered twice. The rest go
        // out well-formed.
        for (int m = int(_rng() % 3); m > 0 && _rng() % 2; --m) Mutate(bytes);
        frame.WriteBytes(bytes);
        return frame;
    }

private:
    // Half the draws come from the table, half are ordinary values from -5 to 5. The table values
    // are finite but break later arithmetic: 3e9 does not fit a 32-bit int, and 1e30 squared
    // overflows a float to infinity.
    float Extreme() {
        static const float values[] = {0, -1, 1e3f, 3e9f, 1e30f, -1e30f, std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::denorm_min()};
        return _rng() % 2 ? values[_rng() % std::size(values)] : std::uniform_real_distribution<float>(-5, 5)(_rng);
    }
    runtime::Vector3 Vector() { return {Extreme(), Extreme(), Extreme()}; }
    void Write(std::size_t call, PayloadWriter& w) {
        // Seven times in eight the arrays have the length of the client's own body; otherwise 0 to
        // 39 elements. All four arrays of one update share the length drawn here.
        const std::size_t parts = _rng() % 8 ? _parts : _rng() % 40;
        switch (call) {
        case 0:
            w.WriteFloat(Extreme());
            // Vector() is called once and its result copied to all parts; the other arrays are
            // filled the same way.
            w.WriteArray(std::vector<runtime::Vector3>(parts, Vector()));
            w.WriteArray(std::vector<runtime::Quaternion>(parts, runtime::Quaternion(Extreme(), Extreme(), Extreme(), Extreme())));
            w.WriteArray(std::vector<float>(parts, Extreme()));
            w.WriteArray(std::vector<bool>(parts, _rng() % 2));
            break;
        // No arguments, so the payload is empty and only an added byte can alter it.
        case 1: break;
        case 2: w.WriteBool(_rng() % 2); break;
        case 3: w.WriteFloat(Extreme()), w.WriteVector3(Vector()), w.WriteVector3(Vector()); break;
        case 4:
            w.WriteString(_rng() % 4 ? "Punch" : "no-such-sound-" + std::to_string(_rng() % 1000));
            w.WriteBool(_rng() % 2), w.WriteBool(_rng() % 2), w.WriteFloat(Extreme()), w.WriteFloat(Extreme());
            break;
        // Gives -2 to 4. The cast comes before the subtraction because the generator is unsigned:
        // 0 - 2 would wrap to a huge number.
        default: w.WritePackedInt(std::int32_t(_rng() % 7) - 2); break;
        }
    }
    // Overwrites a byte, cuts the tail, appends a byte or inserts one. pick returns 0 for n == 0
    // to avoid a modulo by zero; the size() + 1 calls include the end, so a cut may keep
    // everything and an insert may land after the last byte.
    void Mutate(Bytes& bytes) {
        const auto pick = [&](std::size_t n) { return n == 0 ? 0 : _rng() % n; };
        switch (_rng() % 4) {
        case 0: if (!bytes.empty()) bytes[pick(bytes.size())] = std::uint8_t(_rng()); break;
        case 1: bytes.resize(pick(bytes.size() + 1)); break;
        case 2: bytes.push_back(std::uint8_t(_rng())); break;
        default: bytes.insert(bytes.begin() + long(pick(bytes.size() + 1)), std::uint8_t(_rng())); break;
        }
    }

    std::size_t _parts;
    // A fixed seed, so that a failing run can be repeated with the same sequence.
    std::mt19937 _rng{20261225};
};

struct Frames {
    double MeanMs = 0, WorstMs = 0;
};

void BM_ClientAgainstHostileHost(benchmark::State& state) {
    runtime::Application app({.Headless = true, .DataDirectory = {}});
    GameUI::MultiPlayerGame = true;
    Scenes::RegisterAll({.Seed = 0});
    NetworkManager& network = Assets::Scripts::EnsureNetworkManager(runtime::SceneManager::ActiveScene());
    network.Settings.MalformedLimit = std::numeric_limits<int>::max();
    HostileHost host;
    network.StartClient("127.0.0.1", host.Port());
    runtime::SceneManager::LoadScene("Game");
    // True when the client has both objects and each has a player with its wrestler. The loop
    // passes on an empty list, so the size check is what rejects a client that has no spawns yet.
    const auto bound = [&] {
        for (NetworkIdentity* identity : network.Objects())
            if (auto* player = identity->GetComponent<NetworkPlayer>(); !player || !player->Wrestler) return false;
        return network.Objects().size() == 2;
    };
    // Gives up after 2,000 frames, 20 s of game time.
    for (int i = 0; i < 2000 && !(host.Connected() && bound()); ++i) host.Poll(), app.Frame(0.01f);
    if (!bound()) throw std::runtime_error("the client never bound to the host's match");
    // The pointers followed here are set only once bound() holds, so this has to stay below the
    // check.
    Fuzzer fuzz(network.FindObject(ClientObject)->GetComponent<NetworkPlayer>()->Wrestler->BodyParts->BodyParts.size());
    spdlog::set_level(spdlog::level::err);  // a refused message logs a warning; the run is about frames

    const auto run = [&](int frames, int perFrame) {
        Frames f;
        for (int i = 0; i < frames; ++i) {
            for (int k = 0; k < perFrame; ++k) host.Send(fuzz.Next());
            host.Poll();
            // The clock starts after the fuzzed frames are built, sent and flushed, so the time is
            // that of the client's frame alone.
            const auto start = Clock::now();
            app.Frame(0.01f);
            const double ms = 1000 * std::chrono::duration<double>(Clock::now() - start).count();
            f.MeanMs += ms / frames;
            f.WorstMs = std::max(f.WorstMs, ms);
        }
        return f;
    };
    Frames quiet, fuzzed;
    for (auto _ : state) {
        // With perFrame 0 the sending loop is skipped. This run comes first, so the client is
        // measured before any fuzzed call has touched its match.
        quiet = run(QuietFrames, 0);
        fuzzed = run(Payloads / PerFrame, PerFrame);
    }
    state.counters["quiet_frame_ms"] = quiet.MeanMs;
    state.counters["fuzzed_frame_ms"] = fuzzed.MeanMs;
    state.counters["fuzzed_over_quiet"] = fuzzed.MeanMs / quiet.MeanMs;
    state.counters["worst_fuzzed_frame_ms"] = fuzzed.WorstMs;
    // 1 if the connection lasted to the end. At 0, part of the fuzzed mean may come from frames in
    // which nothing arrived.
    state.counters["still_connected"] = network.IsClientConnected();
    // The flag is static and outlives app, so it is put back by hand.
    GameUI::MultiPlayerGame = false;
}
// Iterations is fixed so that the library does not repeat the whole match to reach its minimum
// time.
BENCHMARK(BM_ClientAgainstHostileHost)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
