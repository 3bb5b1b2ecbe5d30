#include "runtime/device/Mp4VideoWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <stdexcept>

namespace runtime::device {

namespace {

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void Check(int code, std::string_view what) {
    if (code < 0) throw std::runtime_error(fmt::format("{}: {}", what, ErrorText(code)));
}

struct CodecFree { void operator()(AVCodecContext* c) const { avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame* f) const { av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket* p) const { av_packet_free(&p); } };
struct ScaleFree { void operator()(SwsContext* s) const { sws_freeContext(s); } };
struct FormatFree {
    void operator()(AVFormatContext* f) const {
        if (f->pb) avio_closep(&f->pb);
        avformat_free_context(f);
    }
};

}  // namespace

struct Mp4VideoWriter::Impl {
    std::unique_ptr<AVCodecContext, CodecFree> codec;
    std::unique_ptr<AVFormatContext, FormatFree> format;
    std::unique_ptr<AVFrame, FrameFree> picture;
    std::unique_ptr<AVPacket, PacketFree> packet;
    std::unique_ptr<SwsContext, ScaleFree> scaler;
    AVStream* stream = nullptr;
    bool hasPicture = false;

    void OpenEncoder(const VideoFormat& f);
    void OpenFile(const std::filesystem::path& file);
    void Send(const AVFrame* frame);
};

void Mp4VideoWriter::Impl::OpenEncoder(const VideoFormat& f) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(f.Encoder.c_str());
    if (!encoder || encoder->type != AVMEDIA_TYPE_VIDEO)
        throw std::runtime_error(fmt::format("no video encoder named '{}' is available", f.Encoder));
    if (f.Width < 2 || f.Height < 2 || f.Width % 2 || f.Height % 2 || f.FramesPerSecond <= 0)
        throw std::runtime_error(fmt::format("cannot encode {}x{} at {} fps", f.Width, f.Height, f.FramesPerSecond));
    codec.reset(avcodec_alloc_context3(encoder));
    if (!codec) throw std::runtime_error("out of memory for the encoder");
    codec->width = f.Width;
    codec->height = f.Height;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->time_base = {1, f.FramesPerSecond};
    codec->framerate = {f.FramesPerSecond, 1};
    codec->bit_rate = f.BitRate;
    codec->gop_size = 2 * f.FramesPerSecond;  // a key frame every 2 s keeps clips seekable
    codec->thread_count = f.EncoderThreads;
    // Only libx264 knows these; other encoders ignore the failed set.
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(codec->priv_data, "profile", "high", 0);
    codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // MP4 keeps the parameter sets in its header
    Check(avcodec_open2(codec.get(), encoder, nullptr), fmt::format("cannot open encoder '{}'", f.Encoder));

    picture.reset(av_frame_alloc());
    packet.reset(av_packet_alloc());
    if (!picture || !packet) throw std::runtime_error("out of memory for frames");
    picture->format = codec->pix_fmt;
    picture->width = codec->width;
    picture->height = codec->height;
    Check(av_frame_get_buffer(picture.get(), 0), "cannot allocate a picture");
}

void Mp4VideoWriter::Impl::OpenFile(const std::filesystem::path& file) {
    // The "file:" protocol keeps a ':' in a folder name from being read as a protocol.
    const std::string url = "file:" + file.string();
    AVFormatContext* raw = nullptr;
    Check(avformat_alloc_output_context2(&raw, nullptr, "mp4", url.c_str()), "cannot set up the MP4 muxer");
    format.reset(raw);
    stream = avformat_new_stream(format.get(), nullptr);
    if (!stream) throw std::runtime_error("cannot add a video stream");
    Check(avcodec_parameters_from_context(stream->codecpar, codec.get()), "cannot describe the video stream");
    stream->time_base = codec->time_base;
    Check(avio_open(&format->pb, url.c_str(), AVIO_FLAG_WRITE), fmt::format("cannot create {}", file.string()));
    Check(avformat_write_header(format.get(), nullptr), fmt::format("cannot write to {}", file.string()));
}

void Mp4VideoWriter::Impl::Send(const AVFrame* frame) {
    Check(avcodec_send_frame(codec.get(), frame), "encoder refused a frame");
    for (;;) {
        const int got = avcodec_receive_packet(codec.get(), packet.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        Check(got, "encoder failed");
        packet->duration = 1;
        av_packet_rescale_ts(packet.get(), codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        Check(av_interleaved_write_frame(format.get(), packet.get()), "cannot write the video");
    }
}

Mp4VideoWriter::Mp4VideoWriter(const std::filesystem::path& file, const VideoFormat& format)
    : _impl(std::make_unique<Impl>()) {
    // The encoder's statistics would flood the game's log; failures reach it as exceptions.
    static const bool quiet = (av_log_set_level(AV_LOG_ERROR), true);
    (void)quiet;
    _impl->OpenEncoder(format);
    _impl->OpenFile(file);
}

Mp4VideoWriter::~Mp4VideoWriter() = default;

void Mp4VideoWriter::Write(const std::uint8_t* rgba, int width, int height, long index) {
    Impl& m = *_impl;
    const int stride = width * 4;
    // An odd-sized screen records at the even size below it: crop that last column or row.
    const int sourceWidth = (width == m.codec->width + 1) ? m.codec->width : width;
    const int sourceHeight = (height == m.codec->height + 1) ? m.codec->height : height;
    m.scaler.reset(sws_getCachedContext(m.scaler.release(), sourceWidth, sourceHeight, AV_PIX_FMT_RGBA,
                                        m.codec->width, m.codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR,
                                        nullptr, nullptr, nullptr));
    if (!m.scaler) throw std::runtime_error(fmt::format("cannot convert {}x{} images", width, height));
    Check(av_frame_make_writable(m.picture.get()), "cannot reuse the picture");
    const std::uint8_t* planes[1] = {rgba};
    const int strides[1] = {stride};
    sws_scale(m.scaler.get(), planes, strides, 0, sourceHeight, m.picture->data, m.picture->linesize);
    m.hasPicture = true;
    Repeat(index);
}

void Mp4VideoWriter::Repeat(long index) {
    if (!_impl->hasPicture) return;
    _impl->picture->pts = index;
    _impl->Send(_impl->picture.get());
}

void Mp4VideoWriter::Finish() {
    Impl& m = *_impl;
    m.Send(nullptr);
    Check(av_write_trailer(m.format.get()), "cannot finish the video");
    // Closing the file drops late write errors, so flush and look first.
    avio_flush(m.format->pb);
    Check(m.format->pb->error, "cannot finish the video");
    Check(avio_closep(&m.format->pb), "cannot close the video");
}

bool Mp4VideoWriter::EncoderAvailable(const std::string& name) {
    const AVCodec* encoder = avcodec_find_encoder_by_name(name.c_str());
    return encoder && encoder->type == AVMEDIA_TYPE_VIDEO;
}

}  // namespace runtime::device
