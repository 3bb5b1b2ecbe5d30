#include "runtime/audio/OpenALBackend.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace runtime::audio {

namespace {

// A loopback device's format, with or without the output limiter. The limiter keeps loud mixes
// from clipping but costs more than the mixing itself, so it only runs while a tap listens.
std::array<ALCint, 9> LoopbackAttributes(bool limiter) {
    return {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT, ALC_FREQUENCY, MixFrequency,
            ALC_OUTPUT_LIMITER_SOFT, limiter ? ALC_TRUE : ALC_FALSE, 0};
}

class OpenALBackend final : public AudioBackend {
public:
    /// Takes ownership of an open device; `loopback` devices are mixed by Pump().
    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback)
        : _device(device), _context(context), _loopback(loopback) {
        if (_loopback) {
            _render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(_device, "alcRenderSamplesSOFT"));
            if (alcIsExtensionPresent(_device, "ALC_SOFT_HRTF"))
                _reset = reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(_device, "alcResetDeviceSOFT"));
            _renderedFrames = Now();
        }
    }

    ~OpenALBackend() override {
        Use();
        for (const Voice& voice : _voices) alDeleteSources(1, &voice.source);
        for (auto& [id, buffer] : _buffers) alDeleteBuffers(1, &buffer.name);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        alcCloseDevice(_device);
    }

    std::string Name() const override {
        if (_loopback) return "Loopback";
        const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
        return name ? name : "OpenAL";
    }

    void Preload(const std::shared_ptr<const AudioClip>& clip) override {
        Use();
        BufferFor(clip);
    }

    bool IsLoaded(const AudioClip& clip) const override { return _buffers.contains(clip.Id()); }

    void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, VoiceSettings settings) override {
        Use();
        CatchUpLoops();  // the new voice starts now, not where the unmixed stretch began
        ReapFinished();
        const ALuint buffer = BufferFor(clip);
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warn("audio", "no OpenAL source left for '{}'; it stays silent", clip->Name());
            return;
        }
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0, 0, 0);
        alSourcei(source, AL_BUFFER, ALint(buffer));
        Set(source, settings);
        alSourcePlay(source);
        const Voice voice{id, source, std::move(clip), settings.Loop, std::max(0.0f, settings.Pitch)};
        if (Voice* same = Find(id))
            *same = voice;
        else
            _voices.push_back(voice);
    }

    void Apply(VoiceId id, VoiceSettings settings) override {
        Use();
        Voice* voice = Find(id);
        if (!voice) return;
        CatchUpLoops();  // the unmixed stretch ran at the old pitch and looping switch
        Set(voice->source, settings);
        voice->loop = settings.Loop;
        voice->pitch = std::max(0.0f, settings.Pitch);
    }

    void Stop(VoiceId id) override {
        Use();
        Voice* voice = Find(id);
        if (!voice) return;
        alDeleteSources(1, &voice->source);  // stops it and releases its buffer
        _voices.erase(_voices.begin() + (voice - _voices.data()));
    }

    bool IsPlaying(VoiceId id) override {
        Use();
        const Voice* voice = Find(id);
        return voice && State(voice->source) == AL_PLAYING;
    }

    float PlaybackTime(VoiceId id) override {
        Use();
        CatchUpLoops();
        const Voice* voice = Find(id);
        if (!voice || State(voice->source) != AL_PLAYING) return 0;
        ALfloat seconds = 0;
        alGetSourcef(voice->source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void SetListenerGain(float gain) override {
        Use();
        alListenerf(AL_GAIN, std::max(0.0f, gain));
    }

    bool SetMixTap(MixTap tap) override {
        if (!_loopback) return false;
        Use();  // what was mixed before the tap is not handed to it
        CatchUpLoops();
        if (bool(tap) != bool(_tap)) Limit(bool(tap));
        _tap = std::move(tap);
        return true;
    }

    void Mix() override { Use(); }

private:
    struct Voice {
        VoiceId id;
        ALuint source;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's samples' owner alive
        bool loop;
        float pitch;  // playback-rate factor, >= 0
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name;
    };

    void Limit(bool limiter) {
        const auto attributes = LoopbackAttributes(limiter);
        if (!_reset || !_reset(_device, attributes.data()))
            Log::Warn("audio", "the loopback mix could not switch its limiter {}", limiter ? "on" : "off");
    }

    /// Makes this device's context current and, for a loopback device, mixes up to now.
    void Use() {
        alcMakeContextCurrent(_context);
        if (_loopback) Pump();
    }

    std::int64_t Now() const { return std::int64_t(Time::RealtimeSinceStartup() * MixFrequency); }

    void Pump() {
        const std::int64_t target = Now();
        _renderedFrames = std::min(_renderedFrames, target);  // a new application restarts the clock
        if (_tap) {
            CatchUpLoops();
            Render(target);
            return;
        }
        // Nobody listens: only voices that can end need mixing, to find where they end. Looping
        // voices sit it out, and CatchUpLoops() moves them on when their place matters.
        _unmixedFrames += target - _renderedFrames;
        if (!AnyEndingVoicePlays()) {
            _renderedFrames = target;
            return;
        }
        _pausedLoops.clear();
        for (const Voice& voice : _voices)
            if (voice.loop && State(voice.source) == AL_PLAYING) _pausedLoops.push_back(voice.source);
        if (!_pausedLoops.empty()) alSourcePausev(ALsizei(_pausedLoops.size()), _pausedLoops.data());
        Render(target);
        if (!_pausedLoops.empty()) alSourcePlayv(ALsizei(_pausedLoops.size()), _pausedLoops.data());
    }

    void Render(std::int64_t target) {
        while (_renderedFrames < target) {
            const auto frames = ALCsizei(std::min<std::int64_t>(target - _renderedFrames, std::int64_t(_scratch.size())));
            _render(_device, _scratch.data(), frames);
            const double time = double(_renderedFrames) / MixFrequency;
            _renderedFrames += frames;
            if (_tap) _tap(std::span<const std::int16_t>(_scratch.data(), std::size_t(frames)), time);
        }
    }

    bool AnyEndingVoicePlays() const {
        return std::any_of(_voices.begin(), _voices.end(),
                           [](const Voice& v) { return !v.loop && State(v.source) == AL_PLAYING; });
    }

    /// Moves every playing looping voice on by the stretch left unmixed, as mixing would have.
    void CatchUpLoops() {
        if (_unmixedFrames == 0) return;
        const double seconds = double(_unmixedFrames) / MixFrequency;
        _unmixedFrames = 0;
        for (const Voice& voice : _voices) {
            const double length = voice.clip->Length();
            if (!voice.loop || length <= 0 || State(voice.source) != AL_PLAYING) continue;
            ALfloat offset = 0;
            alGetSourcef(voice.source, AL_SEC_OFFSET, &offset);
            alSourcef(voice.source, AL_SEC_OFFSET, ALfloat(std::fmod(offset + seconds * voice.pitch, length)));
        }
    }

    static ALint State(ALuint source) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state;
    }

    static void Set(ALuint source, VoiceSettings settings) {
        alSourcef(source, AL_GAIN, std::max(0.0f, settings.Gain));
        alSourcef(source, AL_PITCH, std::max(0.0f, settings.Pitch));
        alSourcei(source, AL_LOOPING, settings.Loop ? AL_TRUE : AL_FALSE);
    }

    void ReapFinished() {
        std::erase_if(_voices, [](const Voice& voice) {
            if (State(voice.source) != AL_STOPPED) return false;
            alDeleteSources(1, &voice.source);
            return true;
        });
        // Buffers of clips nobody holds any more are attached to no source now.
        std::erase_if(_buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            alDeleteBuffers(1, &entry.second.name);
            return true;
        });
    }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = _buffers.find(clip->Id()); it != _buffers.end()) return it->second.name;
        ALuint name = 0;
        alGenBuffers(1, &name);
        const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(name, format, clip->Samples().data(), ALsizei(clip->Samples().size() * sizeof(std::int16_t)),
                     clip->Frequency());
        _buffers[clip->Id()] = Buffer{clip, name};
        return name;
    }

    ALCdevice* _device;
    ALCcontext* _context;
    bool _loopback;
    LPALCRENDERSAMPLESSOFT _render = nullptr;
    LPALCRESETDEVICESOFT _reset = nullptr;
    std::int64_t _renderedFrames = 0;
    std::int64_t _unmixedFrames = 0;  // left out of the looping voices' mix, not yet caught up
    std::vector<ALuint> _pausedLoops;  // while a tap-less mix leaves them out
    std::vector<std::int16_t> _scratch = std::vector<std::int16_t>(1024);  // mono frames
    MixTap _tap;
    Voice* Find(VoiceId id) {
        const auto it = std::find_if(_voices.begin(), _voices.end(), [id](const Voice& v) { return v.id == id; });
        return it == _voices.end() ? nullptr : &*it;
    }

    // A few dozen at most: a list keeps its storage, where a map would allocate for every sound.
    std::vector<Voice> _voices;
    std::unordered_map<std::uint64_t, Buffer> _buffers;
};

std::unique_ptr<AudioBackend> Adopt(ALCdevice* device, const ALCint* attributes, bool loopback) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        Log::Warn("audio", "OpenAL device opened but no context could be made");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALBackend>(device, context, loopback);
}

}  // namespace

std::unique_ptr<AudioBackend> OpenOpenALOutput() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        Log::Warn("audio", "no OpenAL output device opened");
        return nullptr;
    }
    return Adopt(device, nullptr, false);
}

std::unique_ptr<AudioBackend> OpenOpenALLoopback() {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        Log::Warn("audio", "OpenAL has no loopback device (ALC_SOFT_loopback missing)");
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    if (!device) {
        Log::Warn("audio", "the OpenAL loopback device did not open");
        return nullptr;
    }
    return Adopt(device, LoopbackAttributes(false).data(), true);
}

}  // namespace runtime::audio
