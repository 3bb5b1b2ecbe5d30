/*
 * Plays sounds through the current audio device and remembers them by voice id. The source's own
 * clip has a single voice, replaced on each Play, while every one-shot gets its own entry in a
 * list. Volume, pitch and loop are kept here and sent again to the live voices whenever one
 * changes.
 */
#include "runtime/audio/AudioSource.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/AudioDevice.h"
#include "runtime/core/Log.h"

#include <algorithm>
#include <stdexcept>

namespace runtime::audio {

void AudioSource::Play() {
    if (!_clip) {
        Log::Warn("audio", "'{}' has no clip to play", Name());
        return;
    }
    AudioDevice& device = AudioDevice::Instance();
    // Before the first Play the id is 0, which no started voice has, so there is nothing to stop.
    device.Stop(_voice);
    _voice = device.Start(_clip, SettingsFor(1, _loop));
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) throw std::invalid_argument("PlayOneShot on '" + Name() + "' needs a clip");
    // Finished one-shots are dropped here and when settings change, which keeps the list from
    // growing with every sound played.
    ForgetFinishedOneShots();
    const float scale = std::max(0.0f, volumeScale);
    // Keeps the scale rather than the final gain, so later volume changes can be applied: scale
    // 0.8 at volume 0.5 plays at 0.4, and at 0.8 once the volume is 1.
    _oneShots.push_back({AudioDevice::Instance().Start(std::move(clip), SettingsFor(scale, false)), scale});
}

void AudioSource::Stop() {
    if (!AudioDevice::Exists()) return;  // the device closed first: nothing plays any more
    AudioDevice& device = AudioDevice::Instance();
    device.Stop(_voice);
    _voice = 0;
    for (const OneShot& shot : _oneShots) device.Stop(shot.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    if (!AudioDevice::Exists()) return false;
    const AudioDevice& device = AudioDevice::Instance();
    return device.IsPlaying(_voice) ||
           std::any_of(_oneShots.begin(), _oneShots.end(), [&](const OneShot& s) { return device.IsPlaying(s.voice); });
}

float AudioSource::PlaybackTime() const {
    return AudioDevice::Exists() ? AudioDevice::Instance().PlaybackTime(_voice) : 0.0f;
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    ApplySettings();
}

void AudioSource::SetPitch(float pitch) {
    _pitch = std::max(0.0f, pitch);
    ApplySettings();
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    ApplySettings();
}

VoiceSettings AudioSource::SettingsFor(float volumeScale, bool loop) const {
    return VoiceSettings{.Gain = _volume * volumeScale, .Pitch = _pitch, .Loop = loop};
}

void AudioSource::ApplySettings() {
    if (!AudioDevice::Exists()) return;
    AudioDevice& device = AudioDevice::Instance();
    // Only the clip's own voice follows the loop switch; one-shots are always sent false, so they
    // still end.
    device.Apply(_voice, SettingsFor(1, _loop));
    ForgetFinishedOneShots();
    for (const OneShot& shot : _oneShots) device.Apply(shot.voice, SettingsFor(shot.volumeScale, false));
}

void AudioSource::ForgetFinishedOneShots() {
    const AudioDevice& device = AudioDevice::Instance();
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsPlaying(s.voice); });
}

}  // namespace runtime::audio
