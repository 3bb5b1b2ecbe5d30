/*
 * Builds clips from WAV files or raw samples and gives each a process-wide id. The samples stay in
 * the clip, while loading them for playback is passed to the current audio device, which must be
 * open by then.
 */
#include "runtime/audio/AudioClip.h"

#include "runtime/audio/AudioDevice.h"
#include "runtime/audio/WavFile.h"
#include "runtime/storage/AssetDirectory.h"

#include <atomic>
#include <stdexcept>

namespace runtime::audio {

namespace {
std::uint64_t NextClipId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int frequency, int channels)
    : _name(std::move(name)), _samples(std::move(samples)), _frequency(frequency), _channels(channels), _id(NextClipId()) {
    // Runs after the members are set, so the message reads _name, the parameter having been moved
    // from. Length and SampleFrames divide by these two values and rely on them being nonzero.
    if (frequency <= 0 || channels < 1 || channels > 2)
        throw std::invalid_argument("clip '" + _name + "': needs a positive rate and one or two channels");
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file) {
    WavData wav = WavFile::Read(file);
    return std::make_shared<AudioClip>(file.stem().string(), std::move(wav.Samples), wav.Frequency, wav.Channels);
}

std::shared_ptr<AudioClip> AudioClip::LoadSound(std::string_view name) {
    return Load(SoundsFolder() / (std::string(name) + ".wav"));
}

std::filesystem::path AudioClip::SoundsFolder() { return AssetDirectory() / "sounds"; }

void AudioClip::LoadAudioData() { AudioDevice::Instance().Preload(shared_from_this()); }

bool AudioClip::AudioDataLoaded() const { return AudioDevice::Instance().IsLoaded(*this); }

}  // namespace runtime::audio
