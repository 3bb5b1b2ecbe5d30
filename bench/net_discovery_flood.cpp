// The "Local network" screen under a flood of forged discovery answers: the menu searching for
// hosts while another program answers its searches FloodRate times a second, each answer with a
// new server id and a long name, from 200 loopback addresses. Reports the mean and worst frame
// time and the resident memory, quiet first and then flooded, in the same run. Draws in a window
// when a display is there (xvfb-run), headless otherwise. Prints a line a second meanwhile, so a
// run that dies of the flood still shows how it went. `--screenshot FILE` writes the last
// flooded frame.
#include "game/match/MenuCamera.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/net/DiscoveryMessage.h"
#include "runtime/net/NetworkDiscovery.h"
#include "runtime/net/NetworkManager.h"
#include "runtime/net/PayloadWriter.h"
#include "runtime/net/UdpSocket.h"
#include "runtime/render/Screen.h"
#include "runtime/storage/KeyValueStore.h"
#include "scenes/Scenes.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace runtime::net;
using Clock = std::chrono::steady_clock;

constexpr int FloodRate = 1000;        // answers per second
constexpr int QuietSeconds = 10;
constexpr int FloodSeconds = 60;
constexpr int SenderAddresses = 200;  // 127.0.0.2 ...

double ResidentMegabytes(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string key; status >> key;) {
        double kb = 0;
        if (key == field && status >> kb) return kb / 1024;
    }
    return 0;
}

/// Answers the first search it hears, then floods the searcher with forged answers.
class Flooder {
public:
    Flooder() : _listen(0) {
        for (int i = 0; i < SenderAddresses; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(0x7F000002 + i);
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0) _senders.push_back(fd);
            else if (fd >= 0) ::close(fd);
        }
    }
    ~Flooder() {
        Stop();
        for (int fd : _senders) ::close(fd);
    }
    std::uint16_t Port() const { return _listen.LocalPort(); }
    void Start() {
        _thread = std::thread([this] { Run(); });
    }
    void Stop() {
        _stop = true;
        if (_thread.joinable()) _thread.join();
    }
    long Sent() const { return _sent; }

private:
    void Run() {
        std::array<std::uint8_t, 256> buffer;
        std::optional<NetworkEndPoint> searcher;
        while (!_stop && !searcher) {
            if (auto datagram = _listen.Receive(buffer); datagram && IsDiscoveryRequest(datagram->first))
                searcher = datagram->second;
            else std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!searcher) return;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(searcher->Port);
        ::inet_pton(AF_INET, searcher->Address.c_str(), &to.sin_addr);
        std::mt19937_64 random(7);
        const auto start = Clock::now();
        while (!_stop) {
            // Keeps to the rate in bursts of a millisecond's worth.
            const long due = long(std::chrono::duration<double>(Clock::now() - start).count() * FloodRate);
            for (; _sent < due; ++_sent) {
                PayloadWriter answer;
                WriteDiscoveryAnswer(answer, {.ServerId = std::int64_t(random()), .GamePort = 7777,
                                              .HostName = fmt::format("forged-host-{:016x}-with-a-long-long-name", random())});
                const int fd = _senders[std::size_t(_sent) % _senders.size()];
                ::sendto(fd, answer.Bytes().data(), answer.Bytes().size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    UdpSocket _listen;
    std::vector<int> _senders;
    std::thread _thread;
    std::atomic<bool> _stop{false};
    std::atomic<long> _sent{0};
};

struct Phase {
    double MeanFrameMs = 0, WorstFrameMs = 0, PeakMb = 0;
};

/// Frames at real time for `seconds`, a progress line a second.
Phase RunFrames(runtime::Application& app, int seconds, const char* name, const Flooder& flooder) {
    Phase phase;
    long frames = 0;
    auto last = Clock::now();
    const auto start = last;
    auto nextLine = start + std::chrono::seconds(1);
    while (Clock::now() - start < std::chrono::seconds(seconds)) {
        const auto now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        app.Frame(std::clamp(dt, 1e-4f, 1.0f / 3));
        const double ms = 1000 * std::chrono::duration<double>(Clock::now() - now).count();
        phase.MeanFrameMs += ms;
        phase.WorstFrameMs = std::max(phase.WorstFrameMs, ms);
        ++frames;
        if (Clock::now() >= nextLine) {
            nextLine += std::chrono::seconds(1);
            fmt::print(stderr, "{} {:.0f} s: {} frames, mean {:.2f} ms, resident {:.0f} MB, answers sent {}\n", name,
                       std::chrono::duration<double>(Clock::now() - start).count(), frames, phase.MeanFrameMs / frames,
                       ResidentMegabytes("VmRSS:"), flooder.Sent());
        }
        std::this_thread::sleep_until(now + std::chrono::microseconds(3333));  // the game's 300 frames a second
    }
    phase.MeanFrameMs /= double(std::max(frames, 1L));
    phase.PeakMb = ResidentMegabytes("VmHWM:");
    return phase;
}

std::string Screenshot;

void BM_NetworkScreenUnderFlood(benchmark::State& state) {
    const bool window = std::getenv("DISPLAY") != nullptr;
    runtime::Application app({.Headless = !window, .DataDirectory = std::filesystem::temp_directory_path() /
                                                                   fmt::format("ringside-flood-{}", ::getpid())});
    if (!window) runtime::render::Screen::SetSize(1280, 720);
    runtime::KeyValueStore::Instance().SetInt("privacyAccepted", 1);
    Scenes::RegisterAll();
    Flooder flooder;
    // The menu's manager, searching at a loopback port where only the flooder listens.
    runtime::Object& holder = runtime::Object::Create("NetworkManager");
    runtime::Object::DontDestroyOnLoad(holder);
    holder.AddComponent<NetworkManager>();
    auto& discovery = holder.AddComponent<NetworkDiscovery>();
    discovery.BroadcastAddress = "127.255.255.255";
    discovery.Port = flooder.Port();
    runtime::SceneManager::LoadScene("Menu");
    for (int i = 0; i < 300; ++i) app.Frame(0.01f);
    if (auto* camera = runtime::Object::FindObjectOfType<Assets::Scripts::MenuCamera>()) camera->SelectMenu(3);
    for (int i = 0; i < 300; ++i) app.Frame(0.01f);

    Phase quiet, flooded;
    for (auto _ : state) {
        quiet = RunFrames(app, QuietSeconds, "quiet", flooder);
        flooder.Start();
        flooded = RunFrames(app, FloodSeconds, "flooded", flooder);
        if (!Screenshot.empty() && window) {
            app.RequestScreenshot(Screenshot);
            app.Frame(0.01f);
        }
        flooder.Stop();
    }
    state.counters["quiet_frame_ms"] = quiet.MeanFrameMs;
    state.counters["flooded_frame_ms"] = flooded.MeanFrameMs;
    state.counters["flooded_over_quiet"] = flooded.MeanFrameMs / quiet.MeanFrameMs;
    state.counters["worst_flooded_frame_ms"] = flooded.WorstFrameMs;
    state.counters["peak_quiet_MB"] = quiet.PeakMb;
    state.counters["peak_flooded_MB"] = flooded.PeakMb;
    state.counters["answers_sent"] = double(flooder.Sent());
}
BENCHMARK(BM_NetworkScreenUnderFlood)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--screenshot" && i + 1 < argc) Screenshot = argv[++i];
        else rest.push_back(argv[i]);
    }
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
