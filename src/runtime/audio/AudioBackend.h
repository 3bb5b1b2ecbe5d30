#pragma once
// What the audio device needs from a sound backend: voices (one clip playing once or looping)
// started, adjusted, stopped and asked whether they still play. One implementation file per
// backend; none of them leaks its library's headers.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace runtime::audio {

class AudioClip;

/// A playing clip, unique across devices for the whole process; 0 is no voice.
using VoiceId = std::uint64_t;

/// Receives mixed sound: mono 16-bit samples at MixFrequency (every sound is a centred mono
/// clip at that rate, so nothing is lost), the first heard at `time` s of
/// Time::RealtimeSinceStartup, the clock the frames are shown by.
using MixTap = std::function<void(std::span<const std::int16_t> samples, double time)>;
inline constexpr int MixFrequency = 22050;  // Hz

struct VoiceSettings {
    float Gain = 1;   ///< linear amplitude factor, >= 0
    float Pitch = 1;  ///< playback-rate factor, >= 0
    bool Loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string Name() const = 0;
    virtual void Preload(const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual bool IsLoaded(const AudioClip& clip) const = 0;
    /// Starts `clip` from its beginning as voice `id`.
    virtual void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, VoiceSettings settings) = 0;
    virtual void Apply(VoiceId id, VoiceSettings settings) = 0;
    /// Unknown or finished voices are ignored.
    virtual void Stop(VoiceId id) = 0;
    /// False for voices that ended, were stopped or are unknown.
    virtual bool IsPlaying(VoiceId id) = 0;
    /// Position in the clip, s (0 for voices that do not play).
    virtual float PlaybackTime(VoiceId id) = 0;
    virtual void SetListenerGain(float gain) = 0;
    /// Only backends mixed on demand can hand their mix out; the others return false.
    virtual bool SetMixTap(MixTap) { return false; }
    /// Mixes up to the present, for backends mixed on demand.
    virtual void Mix() {}
};

}  // namespace runtime::audio
