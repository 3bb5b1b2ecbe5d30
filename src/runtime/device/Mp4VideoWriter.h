#pragma once
// Encodes RGBA images into an H.264 stream, and optionally float sound into an AAC stream, in
// an MP4 file (FFmpeg). Not thread-safe: one thread drives one writer. Every failure throws
// std::runtime_error with a message for the log; the caller decides what happens to the file.
#include "runtime/device/VideoFormat.h"

#include <cstdint>
#include <memory>
#include <string>

namespace runtime::device {

class Mp4VideoWriter {
public:
    /// Finds and opens the encoders, then writes the header to `descriptor`: an open, seekable
    /// file that the caller created and closes. `name` is for messages.
    Mp4VideoWriter(int descriptor, const std::string& name, const VideoFormat& format);
    /// Frees the encoders and leaves the file unfinished.
    ~Mp4VideoWriter();
    Mp4VideoWriter(const Mp4VideoWriter&) = delete;
    Mp4VideoWriter& operator=(const Mp4VideoWriter&) = delete;

    /// Encodes an image as output frame `index` (indices must increase). An image one pixel
    /// larger than the video is cropped; any other size is scaled.
    void Write(const std::uint8_t* rgba, int width, int height, long index);
    /// Encodes the last written image again as frame `index`.
    void Repeat(long index);
    /// Appends `frames` sample frames of interleaved sound, one float per channel, in [-1, 1];
    /// ignored when the format has no sound track.
    void WriteAudio(const float* interleaved, int frames);
    /// Drains the encoders, writes the trailer and flushes the file.
    void Finish();

    /// Whether FFmpeg has a video encoder of this name (false when FFmpeg cannot be loaded).
    /// Waits for FFmpeg's libraries to be opened.
    static bool EncoderAvailable(const std::string& name);
    /// Starts opening FFmpeg's libraries on a worker thread, so that the first recording does
    /// not stall the frame that asks for it.
    static void LoadInBackground();
    /// Whether that has finished, well or not; EncoderAvailable then answers at once.
    static bool Loaded();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace runtime::device
