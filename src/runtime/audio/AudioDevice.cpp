/*
 * Opens a sound backend and passes voice calls on to it, and to a loopback copy when speakers are
 * in use. Both backends know a voice by the same id, so one call reaches it in each. Changes go to
 * both, while questions about a voice are answered by the main backend alone. Open devices form a
 * stack through _previous, with the newest one current.
 */
#include "runtime/audio/AudioDevice.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/audio/OpenALBackend.h"
#include "runtime/audio/SilentBackend.h"
#include "runtime/core/Log.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace runtime::audio {

AudioDevice* AudioDevice::s_current = nullptr;

namespace {
std::unique_ptr<AudioBackend> Open(AudioOutput output) {
    switch (output) {
        case AudioOutput::Speakers: return OpenOpenALOutput();
        case AudioOutput::Rendered: return OpenOpenALLoopback();
        case AudioOutput::Silent: break;
    }
    return nullptr;
}

VoiceId NextVoiceId() {
    // Starts at 1 because 0 means no voice; the atomic counter keeps ids unique across devices and
    // threads.
    static std::atomic<VoiceId> next{1};
    return next++;
}
}  // namespace

AudioDevice::AudioDevice(AudioOutput requested) : _backend(Open(requested)), _output(requested), _previous(s_current) {
    // Null means either that silence was requested or that OpenAL failed to open; only the failure
    // deserves a warning.
    if (!_backend) {
        if (requested != AudioOutput::Silent) Log::Warn("audio", "playing silently: sounds are timed but not heard");
        _backend = MakeSilentBackend();
        _output = AudioOutput::Silent;
    }
    _name = _backend->Name();
    Log::Info("audio", "audio device '{}' opened", _name);
    // Tests what actually opened, so a fallback to silence gets no copy. If the copy fails to
    // open, _mix stays null and the speakers play on without a mix to hand out.
    if (_output == AudioOutput::Speakers) _copy = OpenOpenALLoopback();
    if (_output == AudioOutput::Rendered) _mix = _backend.get();
    if (_copy) _mix = _copy.get();
    s_current = this;
}

AudioDevice::~AudioDevice() {
    // Closing a device that is not the current one leaves the current one in place.
    if (s_current == this) s_current = _previous;
}

AudioDevice& AudioDevice::Instance() {
    if (!s_current) throw std::logic_error("no audio device is open");
    return *s_current;
}

void AudioDevice::SetListenerVolume(float volume) {
    _listenerVolume = std::clamp(volume, 0.0f, 1.0f);
    ForEachBackend([this](AudioBackend& b) { b.SetListenerGain(_listenerVolume); });
}

VoiceId AudioDevice::Start(std::shared_ptr<const AudioClip> clip, VoiceSettings settings) {
    const VoiceId voice = NextVoiceId();
    // The clip is passed by copy, not moved, because a second backend may need it too.
    ForEachBackend([&](AudioBackend& b) { b.Start(voice, clip, settings); });
    return voice;
}

void AudioDevice::Apply(VoiceId voice, VoiceSettings settings) {
    ForEachBackend([&](AudioBackend& b) { b.Apply(voice, settings); });
}
void AudioDevice::Stop(VoiceId voice) {
    ForEachBackend([&](AudioBackend& b) { b.Stop(voice); });
}
// The device's own backend answers: it is what the player hears.
bool AudioDevice::IsPlaying(VoiceId voice) const { return _backend->IsPlaying(voice); }
float AudioDevice::PlaybackTime(VoiceId voice) const { return _backend->PlaybackTime(voice); }
void AudioDevice::Preload(const std::shared_ptr<const AudioClip>& clip) {
    ForEachBackend([&](AudioBackend& b) { b.Preload(clip); });
}
bool AudioDevice::IsLoaded(const AudioClip& clip) const { return _backend->IsLoaded(clip); }

}  // namespace runtime::audio
