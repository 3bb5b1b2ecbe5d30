// Screen recorder costs at 1280x720: what a submitted frame costs the game thread (against a
// bare copy of the same pixels), and how many frames per second the encoder keeps up with
// (against the 30 fps a clip needs).
#include "runtime/device/Mp4VideoWriter.h"
#include "runtime/device/VideoRecorder.h"
#include "runtime/storage/AtomicFile.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

using namespace runtime::device;
namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 1280, kHeight = 720;  // pixels

std::vector<std::uint8_t> Gradient(int frame, int width = kWidth, int height = kHeight) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x + 3 * frame);
            p[1] = static_cast<std::uint8_t>(y + frame);
            p[2] = static_cast<std::uint8_t>((x ^ y) + frame);
            p[3] = 255;
        }
    return rgba;
}

fs::path TempClip(const char* name) {
    return fs::temp_directory_path() / (std::string("ringside-bench-") + std::to_string(getpid()) + "-" + name);
}

VideoFormat FormatOf(int width, int height) {
    VideoFormat format;
    format.Width = width;
    format.Height = height;
    format.BitRate = width * height / 100 * 240 * 7;  // 16.8 bits per pixel per second, as the game asks
    return format;
}
VideoFormat Format720p() { return FormatOf(kWidth, kHeight); }

// Baseline: copying the frame once, the least a recorder that keeps the pixels can do.
void CopyFrame(benchmark::State& state) {
    const auto frame = Gradient(0);
    std::vector<std::uint8_t> copy(frame.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(CopyFrame)->Unit(benchmark::kMicrosecond);

// Submits 1280x720 frames at 30 fps timestamps to a recording with room for `queuedFrames`;
// `drain` waits for the worker after each submit, with the clock stopped.
void Submit(benchmark::State& state, int queuedFrames, bool drain) {
    const auto frame = Gradient(0);
    const fs::path clip = TempClip(drain ? "submit.mp4" : "behind.mp4");
    VideoRecorder recorder(Format720p(), queuedFrames);
    recorder.Start(clip, kWidth, kHeight);
    double timestamp = 0;  // s
    for (auto _ : state) {
        recorder.SubmitFrame(frame.data(), kWidth, kHeight, timestamp);
        timestamp += 1.0 / 30;
        if (!drain) continue;
        state.PauseTiming();
        recorder.WaitUntilIdle();
        state.ResumeTiming();
    }
    recorder.Stop();
    recorder.WaitUntilIdle();
    state.counters["dropped %"] =
        100.0 * static_cast<double>(recorder.DroppedFrames()) / static_cast<double>(state.iterations());
    fs::remove(clip);
}

// A frame the recorder accepts: the game thread's full cost (none is dropped).
void SubmitFrame(benchmark::State& state) { Submit(state, 6, true); }
BENCHMARK(SubmitFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

// A frame submitted while the queue is full: what the game pays when the encoder is behind.
void SubmitFrameWhileBehind(benchmark::State& state) { Submit(state, 1, false); }
BENCHMARK(SubmitFrameWhileBehind)->Unit(benchmark::kMicrosecond)->Iterations(3000);

// The worker's side: colour conversion plus H.264 encoding and muxing of changing frames.
// Arguments: width, height (pixels), encoder threads.
void EncodeFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    std::vector<std::vector<std::uint8_t>> frames;
    for (int i = 0; i < 8; ++i) frames.push_back(Gradient(i, width, height));
    const fs::path clip = TempClip("encode.mp4");
    VideoFormat format = FormatOf(width, height);
    format.EncoderThreads = static_cast<int>(state.range(2));
    runtime::storage::AtomicFile output(clip.parent_path());
    Mp4VideoWriter writer(output.Descriptor(), clip.string(), format);
    long index = 0;
    for (auto _ : state) {
        writer.Write(frames[index % frames.size()].data(), width, height, index);
        ++index;
    }
    writer.Finish();
    output.CommitAs(clip);
    state.SetItemsProcessed(state.iterations());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["x realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 30.0, benchmark::Counter::kIsRate);
    fs::remove(clip);
}
// 720x404 is what the game records on a 1920x1080 screen (720x405, rounded down to even).
BENCHMARK(EncodeFrame)->Args({kWidth, kHeight, 1})->Args({kWidth, kHeight, 2})->Args({kWidth, kHeight, 4})->Args({720, 404, 2})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(150);

}  // namespace

BENCHMARK_MAIN();
