// Network play under link conditions: a bot-vs-bot network match between two real game
// processes in two network namespaces, on a clean link and on links with loss, delay and
// jitter (tests/fixtures/NetNamespacePair). Per condition: how often and how long the host's
// match froze, the rounds decided and agreed by both sides, the wire bytes per second each way,
// and the largest per-frame jump of a fighter's hips on the client against its speed. The
// clean link is the baseline of the run. Needs root (it skips without); each condition plays
// about a minute.
//
//   net_conditions [--binary PATH] [--rounds N] [--seconds S] [benchmark options]
#include "fixtures/NetNamespacePair.h"
#include "runtime/storage/Json.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs one benchmark per link condition, and each starts a host process and a client process
// inside the pair's two namespaces. Both write JSON lines to their standard output and a log to
// their standard error, and these files are the one source of the measurements. PlayMatch waits
// for both to exit, then reduces the files to Figures. Each finished condition adds a row to
// Table, which main prints once all benchmarks are done, so the first row to run serves as the
// baseline.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using fixtures::LinkConditions;
using fixtures::NetNamespacePair;

// Kept as text because the values go unparsed into the child command lines.
std::string Binary = RINGSIDE_BINARY;
std::string Rounds = "12";
std::string RoundSeconds = "60";

/// One game process, its output in files; stopped by its pid if it outlives the run.
class Process {
public:
    // Standard output (1) and standard error (2) go to separate files, truncated on opening, so a
    // later match never reads an earlier one's lines.
    Process(const std::vector<std::string>& argv, const fs::path& out, const fs::path& err) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> args;
        // The pointers borrow the strings of argv, which outlive the spawn call; the null pointer
        // below ends the list.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        const int failed = posix_spawnp(&_pid, args[0], &files, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        // posix_spawnp returns the error number rather than setting errno, so the message is made
        // from the return value.
        if (failed) throw std::runtime_error(fmt::format("cannot start {}: {}", argv[0], std::strerror(failed)));
    }
    ~Process() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
    }
    /// The exit code, or nothing when it is still running after `limit`.
    std::optional<int> Wait(std::chrono::seconds limit) {
        // Polls every 50 ms, since waitpid has no timeout of its own.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (::waitpid(_pid, &status, WNOHANG) == _pid) {
                // The child is reaped and its pid may be reused, so clearing it keeps the
                // destructor from killing an unrelated process.
                _pid = 0;
                // Death by a signal becomes 128, which callers testing for 0 treat as a failure.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return std::nullopt;
    }

private:
    pid_t _pid = 0;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Side {
    std::vector<runtime::Json> Rounds;
    runtime::Json Summary;
};

// Log text mixed into the output is passed over: a line must start with a brace and parse as JSON.
// A "round" key marks one round's result, a "rounds" key the closing summary.
Side ReadSide(const fs::path& out) {
    Side side;
    std::istringstream lines(Slurp(out));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        runtime::Json json = runtime::Json::parse(line, nullptr, false);
        if (json.is_discarded()) continue;
        if (json.contains("round")) side.Rounds.push_back(json);
        else if (json.contains("rounds")) side.Summary = json;
    }
    return side;
}

// A missing or non-numeric value counts as 0, as does every value of a side that printed no
// summary.
double Number(const runtime::Json& json, const char* key) {
    return json.contains(key) && json[key].is_number() ? json[key].get<double>() : 0.0;
}

struct Figures {
    double FreezesPerMinute = 0, LongestFreeze = 0, Rounds = 0, Decided = 0, Agreed = 0;
    double HostToClient = 0, ClientToHost = 0, LargestJump = 0, JumpRatio = 0;
};

// Count comes from the lines telling that updates stopped, Longest from those telling that they
// resumed, so a freeze that lasts to the end of the log is counted but adds no length.
struct Freezes {
    int Count = 0;
    double Longest = 0;  ///< s
};

/// The host's own account of its freezes, in its log: the same in every build of the game.
Freezes HostFreezes(const std::string& log) {
    Freezes f;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        f.Count += line.find("no update for") != std::string::npos;
        if (const auto at = line.find("updates resumed after "); at != std::string::npos)
            f.Longest = std::max(f.Longest, std::atof(line.c_str() + at + std::strlen("updates resumed after ")));
    }
    return f;
}

Figures PlayMatch(const NetNamespacePair& link) {
    const fs::path work = fs::temp_directory_path() / fmt::format("rgs-conditions-{}", ::getpid());
    fs::create_directories(work);
    ::setenv("ALSOFT_DRIVERS", "null", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The host alone is given the round length. If anything below throws, the destructors kill
    // whichever process is still running.
    Process host(link.Inside('a', {Binary, "--headless", "--host", "--port", "7777", "--rounds", Rounds, "--seconds",
                                   RoundSeconds}),
                 work / "host.out", work / "host.err");
    // The client must not join before the host listens, so the host's log is polled for up to 100
    // × 50 ms = 5 s; after that the client is started regardless.
    for (int i = 0; i < 100 && Slurp(work / "host.err").find("server listening") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    Process client(link.Inside('b', {Binary, "--headless", "--join", std::string(NetNamespacePair::AddressA) + ":7777",
                                     "--rounds", Rounds}),
                   work / "client.out", work / "client.err");
    // The client gets the whole match's time limit and the host 30 s more to finish. A timeout
    // yields an empty optional, which also differs from 0, so it fails the same way as a bad exit
    // code.
    const auto limit = std::chrono::seconds(600);
    if (client.Wait(limit) != 0 || host.Wait(std::chrono::seconds(30)) != 0)
        throw std::runtime_error("a side failed:\n" + Slurp(work / "host.err") + Slurp(work / "client.err"));
    const Side h = ReadSide(work / "host.out"), c = ReadSide(work / "client.out");
    const Freezes freezes = HostFreezes(Slurp(work / "host.err"));
    fs::remove_all(work);

    Figures f;
    // The floor of one second avoids a division by zero when the summary is absent. Three freezes
    // in 90 s are 3 / 1.5 = 2 a minute.
    const double minutes = std::max(Number(h.Summary, "seconds"), 1.0) / 60;
    f.FreezesPerMinute = freezes.Count / minutes;
    f.LongestFreeze = freezes.Longest;
    f.Rounds = double(h.Rounds.size());
    // Rounds are paired by position. A null result is undecided and counts for neither figure; a
    // decided round the client did not report counts as decided but not agreed.
    for (std::size_t i = 0; i < h.Rounds.size(); ++i) {
        const runtime::Json& result = h.Rounds[i]["result"];
        if (result.is_null()) continue;
        ++f.Decided;
        f.Agreed += i < c.Rounds.size() && c.Rounds[i]["result"] == result;
    }
    // Both directions are the host's own figures: what it sent and what it received.
    f.HostToClient = Number(h.Summary, "sent_bytes_per_s");
    f.ClientToHost = Number(h.Summary, "received_bytes_per_s");
    f.LargestJump = Number(c.Summary, "largest_hips_jump_m");
    f.JumpRatio = Number(c.Summary, "hips_jump_ratio");
    return f;
}

struct Row {
    std::string Name;
    Figures Result;
};
std::vector<Row> Table;

// A skipped condition returns before adding a row, so the table holds played matches alone.
void BM_NetworkMatch(benchmark::State& state, const std::string& name, LinkConditions conditions) {
    NetNamespacePair link(conditions);
    if (!link.Available()) {
        state.SkipWithError(("needs network namespaces: " + link.WhyNot()).c_str());
        return;
    }
    Figures f;
    for (auto _ : state) f = PlayMatch(link);
    state.counters["freezes_per_min"] = f.FreezesPerMinute;
    state.counters["longest_freeze_s"] = f.LongestFreeze;
    state.counters["rounds"] = f.Rounds;
    state.counters["decided"] = f.Decided;
    state.counters["agreed"] = f.Agreed;
    state.counters["host_to_client_B_per_s"] = f.HostToClient;
    state.counters["client_to_host_B_per_s"] = f.ClientToHost;
    state.counters["hips_jump_cm"] = 100 * f.LargestJump;
    state.counters["hips_jump_ratio"] = f.JumpRatio;
    Table.push_back({name, f});
}

void PrintTable() {
    if (Table.empty()) return;
    // With a benchmark filter that leaves out the clean link, the baseline is the first condition
    // that ran, hence its name in the heading. If it had no freezes, the ratio is printed as a
    // dash.
    const Figures& clean = Table.front().Result;
    fmt::print("\n| link | freezes/min | longest freeze s | rounds decided/agreed | host→client B/s | client→host B/s "
               "| largest hips jump cm | jump / speed×frame | freezes vs {} |\n|---|---|---|---|---|---|---|---|---|\n",
               Table.front().Name);
    for (const auto& [name, f] : Table)
        fmt::print("| {} | {:.1f} | {:.2f} | {:.0f}/{:.0f} of {:.0f} | {:.0f} | {:.0f} | {:.1f} | {:.1f} | {} |\n", name,
                   f.FreezesPerMinute, f.LongestFreeze, f.Decided, f.Agreed, f.Rounds, f.HostToClient, f.ClientToHost,
                   100 * f.LargestJump, f.JumpRatio,
                   clean.FreezesPerMinute > 0 ? fmt::format("{:.1f}x", f.FreezesPerMinute / clean.FreezesPerMinute) : "-");
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // These options are taken out together with their value; everything else, including one of
        // them without a value, is left for the benchmark library.
        if (i + 1 < argc && (a == "--binary" || a == "--rounds" || a == "--seconds")) {
            (a == "--binary" ? Binary : a == "--rounds" ? Rounds : RoundSeconds) = argv[++i];
        } else {
            rest.push_back(argv[i]);
        }
    }
    const auto add = [](const char* name, LinkConditions conditions) {
        // Captures by value because the benchmark runs long after this call has returned.
        benchmark::RegisterBenchmark(name, [=](benchmark::State& s) { BM_NetworkMatch(s, name, conditions); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond)
            ->UseRealTime();
    };
    // Registered first so that it runs first and becomes the table's baseline.
    add("clean", {});
    add("loss 1%", {.LossPercent = 1});
    add("loss 5%", {.LossPercent = 5});
    add("20±5 ms", {.DelayMs = 20, .JitterMs = 5});
    add("50±20 ms, loss 2%", {.LossPercent = 2, .DelayMs = 50, .JitterMs = 20});
    int count = int(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
}
