#include "runtime/audio/OpenALBackend.h"

#include "runtime/audio/AudioClip.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace runtime::audio {

namespace {

class OpenALBackend final : public AudioBackend {
public:
    /// Takes ownership of an open device; `loopback` devices are mixed by Pump().
    OpenALBackend(ALCdevice* device, ALCcontext* context, bool loopback)
        : _device(device), _context(context), _loopback(loopback) {
        if (_loopback) {
            _render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(_device, "alcRenderSamplesSOFT"));
            _renderedFrames = Now();
        }
    }

    ~OpenALBackend() override {
        Use();
        for (auto& [id, voice] : _voices) alDeleteSources(1, &voice.source);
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
        _voices[id] = Voice{source, std::move(clip)};
    }

    void Apply(VoiceId id, VoiceSettings settings) override {
        Use();
        if (auto it = _voices.find(id); it != _voices.end()) Set(it->second.source, settings);
    }

    void Stop(VoiceId id) override {
        Use();
        auto it = _voices.find(id);
        if (it == _voices.end()) return;
        alDeleteSources(1, &it->second.source);  // stops it and releases its buffer
        _voices.erase(it);
    }

    bool IsPlaying(VoiceId id) override {
        Use();
        auto it = _voices.find(id);
        return it != _voices.end() && State(it->second.source) == AL_PLAYING;
    }

    float PlaybackTime(VoiceId id) override {
        Use();
        auto it = _voices.find(id);
        if (it == _voices.end() || State(it->second.source) != AL_PLAYING) return 0;
        ALfloat seconds = 0;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }

    void SetListenerGain(float gain) override {
        Use();
        alListenerf(AL_GAIN, std::max(0.0f, gain));
    }

    bool SetMixTap(MixTap tap) override {
        if (!_loopback) return false;
        Use();  // what was mixed before the tap is not handed to it
        _tap = std::move(tap);
        return true;
    }

    void Mix() override { Use(); }

private:
    struct Voice {
        ALuint source;
        std::shared_ptr<const AudioClip> clip;  // keeps the buffer's samples' owner alive
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint name;
    };

    /// Makes this device's context current and, for a loopback device, mixes up to now.
    void Use() {
        alcMakeContextCurrent(_context);
        if (_loopback) Pump();
    }

    std::int64_t Now() const { return std::int64_t(Time::RealtimeSinceStartup() * MixFrequency); }

    void Pump() {
        const std::int64_t target = Now();
        _renderedFrames = std::min(_renderedFrames, target);  // a new application restarts the clock
        if (!_tap && !AnyPlaying()) _renderedFrames = target;  // silence needs no mixing
        while (_renderedFrames < target) {
            const auto frames = ALCsizei(std::min<std::int64_t>(target - _renderedFrames, std::int64_t(_scratch.size())));
            _render(_device, _scratch.data(), frames);
            _renderedFrames += frames;
            if (_tap) _tap(std::span<const std::int16_t>(_scratch.data(), std::size_t(frames)));
        }
    }

    bool AnyPlaying() const {
        return std::any_of(_voices.begin(), _voices.end(), [](const auto& v) { return State(v.second.source) == AL_PLAYING; });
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
        std::erase_if(_voices, [](auto& entry) {
            if (State(entry.second.source) != AL_STOPPED) return false;
            alDeleteSources(1, &entry.second.source);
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
    std::int64_t _renderedFrames = 0;
    std::vector<std::int16_t> _scratch = std::vector<std::int16_t>(1024);  // mono frames
    MixTap _tap;
    std::unordered_map<VoiceId, Voice> _voices;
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
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, MixFrequency, 0};
    return Adopt(device, attributes, true);
}

}  // namespace runtime::audio
