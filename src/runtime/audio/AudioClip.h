#pragma once
// A sound held in memory: 16-bit PCM samples and their rate. Clips are shared (sources keep the
// clip they play alive); the audio device uploads a clip's samples on first use.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::audio {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    /// `samples` interleaved by channel, `frequency` in Hz.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels = 1);

    /// Loads a WAV file; the clip is named after the file's stem. Throws std::runtime_error
    /// naming the file when it is missing or malformed.
    static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file);
    /// Loads "<name>.wav" from the game's sounds folder.
    static std::shared_ptr<AudioClip> LoadSound(std::string_view name);
    /// The game's sounds folder (assets/sounds).
    static std::filesystem::path SoundsFolder();

    const std::string& Name() const { return _name; }
    /// Duration at pitch 1, s.
    float Length() const { return float(SampleFrames()) / float(_frequency); }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    /// Sample frames (one sample per channel each).
    std::size_t SampleFrames() const { return _samples.size() / std::size_t(_channels); }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    /// Process-unique identity, never reused (the device keys its buffers by it).
    std::uint64_t Id() const { return _id; }

    /// Hands the samples to the audio device now instead of at first play (the clip must be
    /// owned by a shared_ptr).
    void LoadAudioData();
    /// True once the current audio device holds this clip's samples.
    bool AudioDataLoaded() const;

private:
    std::string _name;
    std::vector<std::int16_t> _samples;
    int _frequency;
    int _channels;
    std::uint64_t _id;
};

}  // namespace runtime::audio
