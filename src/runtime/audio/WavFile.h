#pragma once
// RIFF/WAVE files of 16-bit PCM samples, the one sound format the game ships. The reader refuses
// anything else with a message that names the file and what is wrong with it.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace runtime::audio {

struct WavData {
    int Channels = 1;
    int Frequency = 22050;              ///< sample frames per second, Hz
    std::vector<std::int16_t> Samples;  ///< interleaved by channel
};

class WavFile {
public:
    /// Reads `file`; throws std::runtime_error naming the file when it is missing or malformed.
    static WavData Read(const std::filesystem::path& file);
    /// Writes `data` as a canonical 44-byte-header WAV; throws std::runtime_error on failure.
    static void Write(const std::filesystem::path& file, const WavData& data);
};

}  // namespace runtime::audio
