#pragma once
// How a recording is encoded.
#include <string>

namespace runtime::device {

struct VideoFormat {
    int Width = 720;                  ///< pixels, even
    int Height = 404;                 ///< pixels, even
    int FramesPerSecond = 30;         ///< fixed output frame rate
    int BitRate = 4'898'880;          ///< bits per second
    std::string Encoder = "libx264";  ///< FFmpeg encoder name (H.264)
    int EncoderThreads = 2;           ///< worker threads the encoder may use besides ours
    int AudioSampleRate = 0;          ///< Hz; 0 records no sound track
    int AudioChannels = 2;            ///< interleaved in submitted sound
    int AudioBitRate = 128'000;       ///< bits per second
    std::string AudioEncoder = "aac"; ///< FFmpeg encoder name (planar float input)
};

}  // namespace runtime::device
