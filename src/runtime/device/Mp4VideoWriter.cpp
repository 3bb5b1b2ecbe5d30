/*
 * Encodes RGBA pictures and optional float sound into an MP4, written through a descriptor that
 * stays the caller's to close. The constructor opens the encoders before the muxer, because the
 * file header describes them. Write converts a picture and sends it, Repeat sends the last one
 * again, and WriteAudio queues samples until an encoder frame is full; Send then moves finished
 * packets into the file. Finish must come last: it drains the encoders and writes the trailer,
 * without which the MP4 has no index to play from.
 */
#include "runtime/device/Mp4VideoWriter.h"

#include "runtime/core/Log.h"
#include "runtime/device/FfmpegLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace runtime::device {

namespace {

// Waits while the libraries are still loading and throws if they failed to load. The deleters
// below can call it because an object to free exists only after a successful load.
const FfmpegFunctions& Av() { return FfmpegLibrary::Functions(); }

std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

void Check(int code, std::string_view what) {
    if (code < 0) throw std::runtime_error(fmt::format("{}: {}", what, ErrorText(code)));
}

// FFmpeg's free functions take the pointer's address and null it; here that is only the deleter's
// own copy.
struct CodecFree { void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); } };
struct FrameFree { void operator()(AVFrame* f) const { Av().av_frame_free(&f); } };
struct PacketFree { void operator()(AVPacket* p) const { Av().av_packet_free(&p); } };
struct ScaleFree { void operator()(SwsContext* s) const { Av().sws_freeContext(s); } };
// Our own I/O context over the caller's descriptor: its buffer is ours to free.
void FreeOutput(AVIOContext*& pb) {
    if (!pb) return;
    // The buffer is read back from the context because FFmpeg may have replaced the one it was
    // given. Both calls null their pointer, so a second FreeOutput does nothing.
    Av().av_freep(&pb->buffer);
    Av().avio_context_free(&pb);
}
struct FormatFree {
    void operator()(AVFormatContext* f) const {
        FreeOutput(f->pb);
        Av().avformat_free_context(f);
    }
};

// Returns the full size or a negative error, never a partial count. If write takes 40000 of 65536
// bytes, the next pass starts at 40000 with 25536 left.
int WriteToDescriptor(void* opaque, std::uint8_t* data, int size) {
    const int fd = *static_cast<const int*>(opaque);
    for (int done = 0; done < size;) {
        const ssize_t written = ::write(fd, data + done, static_cast<std::size_t>(size - done));
        if (written < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a failure, since retrying it could loop for ever.
        if (written <= 0) return AVERROR(errno ? errno : EIO);
        done += static_cast<int>(written);
    }
    return size;
}

// The MP4 muxer goes back to fill in sizes it could not know earlier, so the descriptor must be
// seekable.
std::int64_t SeekDescriptor(void* opaque, std::int64_t offset, int whence) {
    const int fd = *static_cast<const int*>(opaque);
    // AVSEEK_SIZE asks for the file's size and must leave the position alone.
    if (whence == AVSEEK_SIZE) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? status.st_size : AVERROR(errno);
    }
    // AVSEEK_FORCE is a flag added to whence that lseek does not know, so it is masked out.
    const off_t at = ::lseek(fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

const AVCodec* FindEncoder(const std::string& name, AVMediaType type) {
    const AVCodec* encoder = Av().avcodec_find_encoder_by_name(name.c_str());
    // A name can belong to an encoder of the other kind: "aac" given as the video encoder is
    // refused here.
    if (!encoder || encoder->type != type)
        throw std::runtime_error(fmt::format("no {} encoder named '{}' is available",
                                             type == AVMEDIA_TYPE_VIDEO ? "video" : "audio", name));
    return encoder;
}

FramePtr AllocateFrame() {
    FramePtr frame(Av().av_frame_alloc());
    if (!frame) throw std::runtime_error("out of memory for frames");
    return frame;
}

}  // namespace

struct Mp4VideoWriter::Impl {
    // One encoded stream of the file.
    struct Track {
        CodecPtr codec;
        AVStream* stream = nullptr;
        FramePtr frame;
    };

    std::unique_ptr<AVFormatContext, FormatFree> format;
    std::unique_ptr<AVPacket, PacketFree> packet;
    std::unique_ptr<SwsContext, ScaleFree> scaler;
    Track video;
    Track audio;
    bool hasPicture = false;
    // The channels hold equal counts, and WriteAudio leaves fewer than soundFrameSize in each.
    std::vector<std::vector<float>> pendingSound;  ///< per channel, not yet a whole encoder frame
    // The I/O context keeps this member's address, so it must stay in place as long as the context
    // lives.
    int descriptor = -1;                           ///< the caller's file
    int soundFrameSize = 0;                        ///< samples per channel in one encoder frame
    long soundSamples = 0;                         ///< samples per channel sent so far

    void OpenVideo(const VideoFormat& f);
    void OpenAudio(const VideoFormat& f);
    void OpenFile(const std::string& name);
    void Send(Track& track, const AVFrame* frame);
    void EncodeSound(int samples);
};

void Mp4VideoWriter::Impl::OpenVideo(const VideoFormat& f) {
    const AVCodec* encoder = FindEncoder(f.Encoder, AVMEDIA_TYPE_VIDEO);
    // YUV 4:2:0 stores colour at half size in both directions, so both sides must be even.
    if (f.Width < 2 || f.Height < 2 || f.Width % 2 || f.Height % 2 || f.FramesPerSecond <= 0)
        throw std::runtime_error(fmt::format("cannot encode {}x{} at {} fps", f.Width, f.Height, f.FramesPerSecond));
    video.codec.reset(Av().avcodec_alloc_context3(encoder));
    if (!video.codec) throw std::runtime_error("out of memory for the encoder");
    AVCodecContext& c = *video.codec;
    c.width = f.Width;
    c.height = f.Height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one output slot, so a frame index serves directly as its timestamp: at 30 fps,
    // index 45 is 1.5 s.
    c.time_base = {1, f.FramesPerSecond};
    c.framerate = {f.FramesPerSecond, 1};
    c.bit_rate = f.BitRate;
    c.gop_size = 2 * f.FramesPerSecond;  // a key frame every 2 s keeps clips seekable
    c.thread_count = f.EncoderThreads;
    // Only libx264 knows these; other encoders ignore the failed set.
    Av().av_opt_set(c.priv_data, "preset", "veryfast", 0);
    Av().av_opt_set(c.priv_data, "profile", "high", 0);
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // MP4 keeps the parameter sets in its header
    Check(Av().avcodec_open2(&c, encoder, nullptr), fmt::format("cannot open encoder '{}'", f.Encoder));

    video.frame = AllocateFrame();
    video.frame->format = c.pix_fmt;
    video.frame->width = c.width;
    video.frame->height = c.height;
    Check(Av().av_frame_get_buffer(video.frame.get(), 0), "cannot allocate a picture");
}

void Mp4VideoWriter::Impl::OpenAudio(const VideoFormat& f) {
    const AVCodec* encoder = FindEncoder(f.AudioEncoder, AVMEDIA_TYPE_AUDIO);
    if (f.AudioChannels < 1 || f.AudioChannels > 8)
        throw std::runtime_error(fmt::format("cannot encode {} sound channels", f.AudioChannels));
    audio.codec.reset(Av().avcodec_alloc_context3(encoder));
    if (!audio.codec) throw std::runtime_error("out of memory for the encoder");
    AVCodecContext& c = *audio.codec;
    // Planar floats give each channel its own plane, which is why pendingSound is split by
    // channel.
    c.sample_fmt = AV_SAMPLE_FMT_FLTP;
    c.sample_rate = f.AudioSampleRate;
    c.time_base = {1, f.AudioSampleRate};
    c.bit_rate = f.AudioBitRate;
    Av().av_channel_layout_default(&c.ch_layout, f.AudioChannels);
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    Check(Av().avcodec_open2(&c, encoder, nullptr), fmt::format("cannot open encoder '{}'", f.AudioEncoder));

    audio.frame = AllocateFrame();
    audio.frame->format = c.sample_fmt;
    audio.frame->sample_rate = c.sample_rate;
    // The encoder reports its frame size only once open, and 0 means that it takes any size.
    soundFrameSize = c.frame_size > 0 ? c.frame_size : 1024;
    audio.frame->nb_samples = soundFrameSize;
    Check(Av().av_channel_layout_copy(&audio.frame->ch_layout, &c.ch_layout), "cannot describe the sound");
    Check(Av().av_frame_get_buffer(audio.frame.get(), 0), "cannot allocate a sound frame");
    pendingSound.assign(static_cast<std::size_t>(f.AudioChannels), {});
}

void Mp4VideoWriter::Impl::OpenFile(const std::string& name) {
    AVFormatContext* raw = nullptr;
    Check(Av().avformat_alloc_output_context2(&raw, nullptr, "mp4", nullptr), "cannot set up the MP4 muxer");
    format.reset(raw);
    for (Track* track : {&video, &audio}) {
        if (!track->codec) continue;
        track->stream = Av().avformat_new_stream(format.get(), nullptr);
        if (!track->stream) throw std::runtime_error("cannot add a stream");
        // This needs the opened encoder, which by now holds the global header that goes into the
        // file.
        Check(Av().avcodec_parameters_from_context(track->stream->codecpar, track->codec.get()), "cannot describe a stream");
        // Only a request: writing the header may choose another time base, so Send rescales every
        // packet.
        track->stream->time_base = track->codec->time_base;
    }
    constexpr int BufferBytes = 1 << 16;
    auto* buffer = static_cast<std::uint8_t*>(Av().av_malloc(BufferBytes));
    format->pb = buffer ? Av().avio_alloc_context(buffer, BufferBytes, 1, &descriptor, nullptr, &WriteToDescriptor, &SeekDescriptor)
                        : nullptr;
    if (!format->pb) {
        // Without a context nothing else owns the buffer; freeing null is harmless if that
        // allocation was what failed.
        Av().av_free(buffer);
        throw std::runtime_error("out of memory for the video file");
    }
    Check(Av().avformat_write_header(format.get(), nullptr), fmt::format("cannot write to {}", name));
    packet.reset(Av().av_packet_alloc());
    if (!packet) throw std::runtime_error("out of memory for packets");
}

// Sends one frame, or null to start draining, then writes every packet that is ready. An encoder
// may hold frames back, so a call can write none or several. After null the loop runs until the
// encoder reports its end, and the track accepts no more frames.
void Mp4VideoWriter::Impl::Send(Track& track, const AVFrame* frame) {
    Check(Av().avcodec_send_frame(track.codec.get(), frame), "encoder refused a frame");
    for (;;) {
        const int got = Av().avcodec_receive_packet(track.codec.get(), packet.get());
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        Check(got, "encoder failed");
        if (&track == &video) packet->duration = 1;
        // With a stream time base of 1/15360, index 45 at 30 fps becomes 45 * 512 = 23040.
        Av().av_packet_rescale_ts(packet.get(), track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // The muxer takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        Check(Av().av_interleaved_write_frame(format.get(), packet.get()), "cannot write the video");
    }
}

// `samples` must not exceed soundFrameSize, the room in the frame, or the count pending in each
// channel.
void Mp4VideoWriter::Impl::EncodeSound(int samples) {
    AVFrame& frame = *audio.frame;
    // The encoder may still hold the buffer from the last send; this swaps in a fresh one when it
    // does.
    Check(Av().av_frame_make_writable(&frame), "cannot reuse the sound frame");
    frame.nb_samples = samples;
    for (std::size_t ch = 0; ch < pendingSound.size(); ++ch) {
        auto& pending = pendingSound[ch];
        std::copy_n(pending.begin(), samples, reinterpret_cast<float*>(frame.extended_data[ch]));
        pending.erase(pending.begin(), pending.begin() + samples);
    }
    // The time base is one sample, so the running count is the timestamp: frames of 1024 start at
    // 0, 1024, 2048.
    frame.pts = soundSamples;
    soundSamples += samples;
    Send(audio, &frame);
}

Mp4VideoWriter::Mp4VideoWriter(int descriptor, const std::string& name, const VideoFormat& format)
    : _impl(std::make_unique<Impl>()) {
    _impl->descriptor = descriptor;
    _impl->OpenVideo(format);
    // A sample rate of 0 means no sound: the audio track then has no codec, and later steps skip
    // it.
    if (format.AudioSampleRate > 0) _impl->OpenAudio(format);
    _impl->OpenFile(name);
}

Mp4VideoWriter::~Mp4VideoWriter() = default;

void Mp4VideoWriter::Write(const std::uint8_t* rgba, int width, int height, long index) {
    Impl& m = *_impl;
    AVCodecContext& c = *m.video.codec;
    // An odd-sized screen records at the even size below it: crop that last column or row.
    const int sourceWidth = (width == c.width + 1) ? c.width : width;
    const int sourceHeight = (height == c.height + 1) ? c.height : height;
    // The old context is released to the call, which returns it when the sizes match and otherwise
    // frees it and makes a new one.
    m.scaler.reset(Av().sws_getCachedContext(m.scaler.release(), sourceWidth, sourceHeight, AV_PIX_FMT_RGBA, c.width,
                                        c.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!m.scaler) throw std::runtime_error(fmt::format("cannot convert {}x{} images", width, height));
    AVFrame& picture = *m.video.frame;
    Check(Av().av_frame_make_writable(&picture), "cannot reuse the picture");
    const std::uint8_t* planes[1] = {rgba};
    // The stride keeps the full width even when a column is cropped: for 1367 pixels it is 5468
    // bytes, of which the last 4 in each row are skipped.
    const int strides[1] = {width * 4};
    Av().sws_scale(m.scaler.get(), planes, strides, 0, sourceHeight, picture.data, picture.linesize);
    m.hasPicture = true;
    Repeat(index);
}

// Sends the converted picture again without copying it, and does nothing before the first Write.
// Indices must rise from call to call, as the muxer refuses timestamps that do not.
void Mp4VideoWriter::Repeat(long index) {
    if (!_impl->hasPicture) return;
    _impl->video.frame->pts = index;
    _impl->Send(_impl->video, _impl->video.frame.get());
}

// `frames` counts samples per channel. In stereo, frame 1 of channel 1 is element 1 * 2 + 1 = 3.
// With an encoder frame of 1024, 2500 queued samples give two frames and leave 452 for the next
// call or Finish.
void Mp4VideoWriter::WriteAudio(const float* interleaved, int frames) {
    Impl& m = *_impl;
    if (!m.audio.codec || !interleaved || frames <= 0) return;
    const std::size_t channels = m.pendingSound.size();
    for (std::size_t ch = 0; ch < channels; ++ch)
        for (int i = 0; i < frames; ++i) m.pendingSound[ch].push_back(interleaved[static_cast<std::size_t>(i) * channels + ch]);
    while (static_cast<int>(m.pendingSound[0].size()) >= m.soundFrameSize) m.EncodeSound(m.soundFrameSize);
}

void Mp4VideoWriter::Finish() {
    Impl& m = *_impl;
    m.Send(m.video, nullptr);
    if (m.audio.codec) {
        // The last, partial frame goes as it is where the encoder takes a short one, so the
        // track ends where its sound does; elsewhere it is padded with silence.
        if (const int left = static_cast<int>(m.pendingSound[0].size()); left > 0) {
            // With 452 samples left and a frame size of 1024, the last frame is either 452 long or
            // filled up to 1024.
            const bool shortLast = m.audio.codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME;
            if (!shortLast)
                for (auto& pending : m.pendingSound) pending.resize(static_cast<std::size_t>(m.soundFrameSize), 0.0f);
            m.EncodeSound(shortLast ? left : m.soundFrameSize);
        }
        m.Send(m.audio, nullptr);
    }
    // The trailer holds the index of packets, so both encoders must be drained before it is
    // written.
    Check(Av().av_write_trailer(m.format.get()), "cannot finish the video");
    // Closing the file drops late write errors, so flush and look first.
    Av().avio_flush(m.format->pb);
    Check(m.format->pb->error, "cannot finish the video");
    // This also nulls the pointer, so FormatFree does not free the context again.
    FreeOutput(m.format->pb);
}

// Waits for a load still in progress; callers that must not block can ask Loaded() first.
bool Mp4VideoWriter::EncoderAvailable(const std::string& name) {
    const FfmpegFunctions* av = nullptr;
    try {
        av = &Av();
    } catch (const std::exception& e) {
        // The static initialiser runs once, so repeated queries log a single warning.
        static const bool told = (Log::Warn("recorder", "{}: screen recording is off", e.what()), true);
        (void)told;
        return false;
    }
    const AVCodec* encoder = av->avcodec_find_encoder_by_name(name.c_str());
    return encoder && encoder->type == AVMEDIA_TYPE_VIDEO;
}

void Mp4VideoWriter::LoadInBackground() { FfmpegLibrary::LoadInBackground(); }

// Also true after a failed load; EncoderAvailable tells whether recording can work.
bool Mp4VideoWriter::Loaded() { return FfmpegLibrary::Settled(); }

}  // namespace runtime::device
