/*
 * Opens four FFmpeg shared libraries once per process and fills a table of function pointers from
 * them. The three public calls share the future held by Loading(): whichever runs first starts
 * Load on another thread, and Functions() waits for its result. A failure is kept in that future,
 * so each later Functions() call throws it again and nothing is retried.
 */
#include "runtime/device/FfmpegLibrary.h"

#include "runtime/core/Log.h"

#include <dlfcn.h>
#include <fmt/format.h>

#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>

namespace runtime::device {

namespace {

// The member names here and in Handles must match the library names in the function list, because
// the macro in Load pastes them into both. A header major of 60 would give "libavcodec.so.60".
struct Sonames {
    const char* avutil = "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR);
    const char* avcodec = "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR);
    const char* avformat = "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR);
    const char* swscale = "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR);
};

// The libraries stay open for the rest of the process: FFmpeg is not made to be unloaded.
struct Handles {
    void* avutil = nullptr;
    void* avcodec = nullptr;
    void* avformat = nullptr;
    void* swscale = nullptr;
};

// RTLD_NOW makes an unresolved symbol fail here, not at some later call in the middle of a
// recording.
void* Open(const char* soname) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) throw std::runtime_error(fmt::format("FFmpeg cannot be used: {}", dlerror()));
    return handle;
}

std::shared_ptr<const FfmpegFunctions> Load() {
    const auto started = std::chrono::steady_clock::now();
    const Sonames names;
    Handles h;
    h.avutil = Open(names.avutil);
    h.avcodec = Open(names.avcodec);
    h.avformat = Open(names.avformat);
    h.swscale = Open(names.swscale);
    auto functions = std::make_shared<FfmpegFunctions>();
#define RINGSIDE_FFMPEG_RESOLVE(library, name)                                                                  \
    functions->name = reinterpret_cast<decltype(&::name)>(dlsym(h.library, #name));                            \
    if (!functions->name)                                                                                       \
        throw std::runtime_error(fmt::format("FFmpeg cannot be used: {} has no {}", names.library, #name));
    RINGSIDE_FFMPEG_FUNCTIONS(RINGSIDE_FFMPEG_RESOLVE)
#undef RINGSIDE_FFMPEG_RESOLVE
    // The encoder's statistics would flood the game's log; failures reach it as exceptions.
    functions->av_log_set_level(AV_LOG_ERROR);
    const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    Log::Info("recorder", "FFmpeg opened in {:.0f} ms", ms);
    return functions;
}

std::shared_future<std::shared_ptr<const FfmpegFunctions>>& Loading() {
    static std::shared_future<std::shared_ptr<const FfmpegFunctions>> loading = std::async(std::launch::async, Load).share();
    return loading;
}

}  // namespace

void FfmpegLibrary::LoadInBackground() { Loading(); }

bool FfmpegLibrary::Settled() { return Loading().wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// The reference stays valid after the call because the static future keeps the shared table alive.
const FfmpegFunctions& FfmpegLibrary::Functions() { return *Loading().get(); }

}  // namespace runtime::device
