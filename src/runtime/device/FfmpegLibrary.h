#pragma once
// FFmpeg's libraries, opened when a recording first needs them rather than at start-up: with
// their dependencies they are most of what the executable would otherwise load before its
// first frame. The libraries are asked for by the sonames of the headers the game was built
// with, so an incompatible FFmpeg is refused, not misused.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace runtime::device {

// Every FFmpeg function the game calls, with the library that holds it.
#define RINGSIDE_FFMPEG_FUNCTIONS(F)                                                                          \
    F(avutil, av_strerror) F(avutil, av_log_set_level) F(avutil, av_opt_set) F(avutil, av_frame_alloc)       \
    F(avutil, av_frame_free) F(avutil, av_frame_get_buffer) F(avutil, av_frame_make_writable)                \
    F(avutil, av_channel_layout_default) F(avutil, av_channel_layout_copy)                                    \
    F(avcodec, avcodec_find_encoder_by_name) F(avcodec, avcodec_alloc_context3) F(avcodec, avcodec_free_context) \
    F(avcodec, avcodec_open2) F(avcodec, avcodec_parameters_from_context) F(avcodec, avcodec_send_frame)      \
    F(avcodec, avcodec_receive_packet) F(avcodec, av_packet_alloc) F(avcodec, av_packet_free)                \
    F(avcodec, av_packet_rescale_ts) F(avformat, avformat_alloc_output_context2)                              \
    F(avformat, avformat_new_stream) F(avformat, avformat_free_context) F(avformat, avformat_write_header)    \
    F(avformat, av_interleaved_write_frame) F(avformat, av_write_trailer) F(avformat, avio_alloc_context)    \
    F(avformat, avio_context_free) F(avformat, avio_flush) F(avutil, av_malloc) F(avutil, av_free)           \
    F(avutil, av_freep) F(swscale, sws_getCachedContext) F(swscale, sws_scale)                               \
    F(swscale, sws_freeContext)

struct FfmpegFunctions {
#define RINGSIDE_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    RINGSIDE_FFMPEG_FUNCTIONS(RINGSIDE_FFMPEG_POINTER)
#undef RINGSIDE_FFMPEG_POINTER
};

class FfmpegLibrary {
public:
    /// Starts opening the libraries on a worker thread; later calls do nothing.
    static void LoadInBackground();
    /// Whether the load has finished, well or not (never waits).
    static bool Settled();
    /// The functions, waiting for the load if it is still running. Throws std::runtime_error,
    /// naming the library or function that is missing, when FFmpeg cannot be used.
    static const FfmpegFunctions& Functions();
};

}  // namespace runtime::device
