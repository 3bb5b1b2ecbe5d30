// Cost and size of the fighters' state update: health plus per-part local position, rotation,
// pain and cut flag for 16 parts, twice (one message per fighter), written with a pooled
// writer and framed, then read back through the registered call path (header, every argument,
// trailing-byte check, handler). The baselines copy the same values as raw memory.
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/net/CallRegistry.h"
#include "runtime/net/MessageFrame.h"
#include "runtime/net/PayloadReader.h"
#include "runtime/net/WriterPool.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

using namespace runtime;
using namespace runtime::net;

namespace {

// Times one state message on four paths: raw write, encoded write, raw read and encoded read. The
// write benchmarks start from the same two MakeState fighters, and BM_Read decodes frames prepared
// from those states before its timing starts. An iteration handles both fighters, so TableReporter
// divides by Fighters to get the time per message. main then pairs the results by benchmark name
// and prints the ratios.
constexpr int Parts = 16;
constexpr int Fighters = 2;

struct FighterState {
    float Health = 87.5f;
    std::vector<Vector3> Positions;
    std::vector<Quaternion> Rotations;
    std::vector<float> Pain;
    std::vector<bool> Cut;
};

// Part i gets values scaled by i + seed, so the two fighters differ: part 5 with seed 3 has f = 8,
// position (0.08, 1.6, -0.24) and pain 0.4. Rotations are normalized to unit length, and part 5 is
// the one that is cut.
FighterState MakeState(int seed) {
    FighterState s;
    for (int i = 0; i < Parts; ++i) {
        const float f = static_cast<float>(i + seed);
        s.Positions.emplace_back(0.01f * f, 0.2f * f, -0.03f * f);
        s.Rotations.push_back(glm::normalize(Quaternion(1, 0.1f * f, 0.02f * f, -0.05f * f)));
        s.Pain.push_back(0.05f * f);
        s.Cut.push_back(i == 5);
    }
    return s;
}

// The order must match the parameters of StateSink::RpcUpdate, because the registered call reads
// its arguments back in that order.
void WriteState(PayloadWriter& w, const FighterState& s) {
    w.WriteFloat(s.Health);
    w.WriteArray(s.Positions);
    w.WriteArray(s.Rotations);
    w.WriteArray(s.Pain);
    w.WriteArray(s.Cut);
}

/// Stands in for the network player's state handler: keeps the arrays it is given.
class StateSink : public Component {
public:
    // Inside this class the name hides the constant Parts: it is a running total of positions
    // received, not 16.
    std::size_t Parts = 0;
    void RpcUpdate(float, std::optional<std::vector<Vector3>> positions, std::optional<std::vector<Quaternion>>,
                   std::optional<std::vector<float>>, std::optional<std::vector<bool>>) {
        // An absent array counts as 0 and is not dereferenced.
        Parts += positions ? positions->size() : 0;
    }
};

// Registered while the globals are initialized, before main, so the id is ready when the
// benchmarks build their headers.
const CallId RpcUpdateId = CallRegistry::RegisterRpc("StateSink", "RpcUpdate", &StateSink::RpcUpdate);

// The baselines move the same values as raw memory: no encoding, no checks.
template <class T> void AppendRaw(std::vector<std::uint8_t>& out, const std::vector<T>& values) {
    // Needs contiguous elements that can be copied as bytes. std::vector<bool> packs its flags and
    // has no data(), so the cut flags cannot go through here.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(values.data());
    out.insert(out.end(), bytes, bytes + values.size() * sizeof(T));
}

void BM_Baseline_RawWrite(benchmark::State& state) {
    const FighterState fighters[Fighters] = {MakeState(0), MakeState(3)};
    std::vector<std::uint8_t> buffer;
    for (auto _ : state)
        for (const FighterState& s : fighters) {
            // clear keeps the capacity, so after the first messages the baseline no longer
            // allocates.
            buffer.clear();
            const auto* health = reinterpret_cast<const std::uint8_t*>(&s.Health);
            buffer.insert(buffer.end(), health, health + sizeof s.Health);
            AppendRaw(buffer, s.Positions);
            AppendRaw(buffer, s.Rotations);
            AppendRaw(buffer, s.Pain);
            // One byte per flag. With 12-byte vectors and 16-byte quaternions the message is 4 +
            // 16 * (12 + 16 + 4 + 1) = 532 bytes.
            for (bool cut : s.Cut) buffer.push_back(cut);
            benchmark::DoNotOptimize(buffer.data());
            benchmark::ClobberMemory();
        }
    state.counters["bytes/msg"] = static_cast<double>(buffer.size());
}

// Copies count elements and moves the caller's pointer past them, so the calls must follow the
// order in which the arrays were laid out. There is no bounds check: the caller provides a large
// enough buffer.
template <class T> std::vector<T> TakeRaw(const std::uint8_t*& at, std::size_t count) {
    std::vector<T> values(count);
    std::memcpy(values.data(), at, count * sizeof(T));
    at += count * sizeof(T);
    return values;
}

void BM_Baseline_RawRead(benchmark::State& state) {
    // Same layout and size as the message of BM_Baseline_RawWrite. The contents stay zero, since a
    // plain copy costs the same for any values.
    std::vector<std::uint8_t> buffer(4 + Parts * (sizeof(Vector3) + sizeof(Quaternion) + sizeof(float) + 1));
    for (auto _ : state)
        for (int f = 0; f < Fighters; ++f) {
            // Skips the 4 bytes of health.
            const std::uint8_t* at = buffer.data() + 4;
            auto positions = TakeRaw<Vector3>(at, Parts);
            auto rotations = TakeRaw<Quaternion>(at, Parts);
            auto pain = TakeRaw<float>(at, Parts);
            // Turns each byte into a packed flag, nonzero meaning true. TakeRaw cannot do this, as
            // std::vector<bool> has no data() to copy into.
            std::vector<bool> cut(at, at + Parts);
            benchmark::DoNotOptimize(positions.data());
            benchmark::DoNotOptimize(rotations.data());
            benchmark::DoNotOptimize(pain.data());
            benchmark::DoNotOptimize(cut);
        }
    state.counters["bytes/msg"] = static_cast<double>(buffer.size());
}

void BM_Write(benchmark::State& state) {
    const FighterState fighters[Fighters] = {MakeState(0), MakeState(3)};
    WriterPool pool;
    std::size_t bytes = 0;
    for (auto _ : state)
        for (const FighterState& s : fighters) {
            // The arguments are written to one writer and then copied behind the header in a
            // second, so both the encoding and that copy are part of the measured time. The two
            // are held at once, which means the pool has to supply two writers per message.
            auto payload = pool.Get();
            WriteState(*payload, s);
            auto frame = pool.Get();
            WriteCallHeader(*frame, MessageKind::Rpc, 1, RpcUpdateId);
            frame->WriteBytes(payload->Bytes());
            // The framed size, header included, unlike the raw baseline's count.
            bytes = frame->Size();
            benchmark::DoNotOptimize(frame->Bytes().data());
        }
    state.counters["bytes/msg"] = static_cast<double>(bytes);
}

void BM_Read(benchmark::State& state) {
    Object& object = Object::Create("bench");
    StateSink& sink = object.AddComponent<StateSink>();
    PayloadWriter frames[Fighters];
    for (int f = 0; f < Fighters; ++f) {
        WriteCallHeader(frames[f], MessageKind::Rpc, 1, RpcUpdateId);
        // Seeds 0 and 3, the same states that BM_Write encodes.
        WriteState(frames[f], MakeState(3 * f));
    }
    for (auto _ : state)
        for (const PayloadWriter& frame : frames) {
            // A new reader per message starts again at the first byte. ReadHeader must come first:
            // it leaves the reader at the arguments, where Invoke carries on.
            PayloadReader reader(frame.Bytes());
            const MessageHeader header = ReadHeader(reader);
            CallRegistry::Find(header.Call)->Invoke(object, reader);
        }
    // Using the total keeps the handler's work from being optimized away.
    benchmark::DoNotOptimize(sink.Parts);
    state.counters["bytes/msg"] = static_cast<double>(frames[0].Size());
}

/// Keeps ns per message so main can set ours beside the baseline.
class TableReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, std::pair<double, double>> Results;  // name -> ns per message, bytes
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // The benchmarks here set no time unit, so the adjusted time is in nanoseconds. at throws
        // if a benchmark has no "bytes/msg" counter, so a new one must set it. A later run of the
        // same name replaces the earlier result.
        for (const Run& run : runs)
            Results[run.benchmark_name()] = {run.GetAdjustedRealTime() / Fighters, run.counters.at("bytes/msg")};
    }
};

}  // namespace

BENCHMARK(BM_Baseline_RawWrite);
BENCHMARK(BM_Write);
BENCHMARK(BM_Baseline_RawRead);
BENCHMARK(BM_Read);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const auto folder = std::filesystem::temp_directory_path() / "ringside-bench-net";
    // Built before the benchmarks run, because BM_Read creates an Object with a component.
    Application app({.Headless = true, .DataDirectory = folder});
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf(
        "\n| state update (%d parts) | raw copy ns/msg | ours ns/msg | ratio | raw bytes | our bytes (framed) |\n"
        "|---|---|---|---|---|---|\n",
        Parts);
    // The keys are put together from the step, "BM_Baseline_RawWrite" and "BM_Write" for example,
    // so renaming a benchmark means changing this too. operator[] gives zeros for one that did not
    // run, so the table needs all four.
    for (const char* step : {"Write", "Read"}) {
        const auto raw = reporter.Results[std::string("BM_Baseline_Raw") + step];
        const auto ours = reporter.Results[std::string("BM_") + step];
        std::printf("| %s | %.1f | %.1f | %.1f | %.0f | %.0f |\n", step, raw.first, ours.first, ours.first / raw.first,
                    raw.second, ours.second);
    }
    benchmark::Shutdown();
    // The error_code overload does not throw, so a failed cleanup does not spoil a finished run.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
