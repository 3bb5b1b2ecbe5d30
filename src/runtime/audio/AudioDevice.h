#pragma once
// The sound output, owned by the application. It plays voices for AudioSource and holds the
// listener volume. Whatever opens, the same code runs: a sound card (or OpenAL's "No Output"
// device), a loopback mix driven by the frames' real time (headless), or, when OpenAL opens
// nothing, a silent device that still times every voice. Beside a sound card runs a loopback
// copy of the same voices, so that the game's mix can be recorded while the speakers play it
// untouched.
#include "runtime/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace runtime::audio {

enum class AudioOutput {
    Speakers,  ///< the default OpenAL output device; mixes in real time, with a loopback copy
    Rendered,  ///< an OpenAL loopback mix advanced by Time::RealtimeSinceStartup (headless runs)
    Silent,    ///< no OpenAL: voices are timed from Time::RealtimeSinceStartup
};

class AudioDevice {
public:
    /// Opens `requested`, falling back to Silent when OpenAL cannot open it.
    explicit AudioDevice(AudioOutput requested = AudioOutput::Speakers);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The most recently opened device that is still open; throws std::logic_error without one.
    static AudioDevice& Instance();
    static bool Exists() { return s_current != nullptr; }

    /// What actually opened.
    AudioOutput Output() const { return _output; }
    /// OpenAL's device name ("No Output" for the null driver), "Loopback" or "Silent".
    const std::string& Name() const { return _name; }

    /// Global volume applied on top of every source, clamped to [0, 1].
    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);

    /// Whether the mix can be handed out: by the Rendered device, or by the Speakers device's
    /// loopback copy; the Silent device has none.
    bool HasMix() const { return _mix != nullptr; }
    /// Hands every mixed block to `tap` (for recording and tests); false without a mix. An empty
    /// tap stops it.
    bool SetMixTap(MixTap tap) { return _mix && _mix->SetMixTap(std::move(tap)); }
    /// Mixes up to the present real time what is mixed on demand (the Rendered device, the
    /// loopback copy); sound cards mix by themselves.
    void Mix() {
        if (_mix) _mix->Mix();
    }

    /// Starts `clip` from its beginning and returns its voice.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, VoiceSettings settings);
    void Apply(VoiceId voice, VoiceSettings settings);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const;
    /// Position of the voice in its clip, s.
    float PlaybackTime(VoiceId voice) const;
    void Preload(const std::shared_ptr<const AudioClip>& clip);
    bool IsLoaded(const AudioClip& clip) const;

private:
    /// The backends every voice is played on: the device's own, then its loopback copy.
    template <typename Call>
    void ForEachBackend(Call call) {
        call(*_backend);
        if (_copy) call(*_copy);
    }

    std::unique_ptr<AudioBackend> _backend;
    std::unique_ptr<AudioBackend> _copy;  ///< the Speakers device's loopback copy, when it opens
    AudioBackend* _mix = nullptr;         ///< whichever of the two hands out its mix
    AudioOutput _output;
    std::string _name;
    float _listenerVolume = 1;
    AudioDevice* _previous;
    static AudioDevice* s_current;
};

}  // namespace runtime::audio
