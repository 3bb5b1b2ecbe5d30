#pragma once
// A component that plays sounds: its own clip with Play (restarting it), and any number of
// overlapping one-shots. Volume, pitch and loop apply to everything it plays.
#include "runtime/audio/AudioBackend.h"
#include "runtime/core/Component.h"

#include <memory>
#include <vector>

namespace runtime::audio {

class AudioClip;

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip) { _clip = std::move(clip); }

    /// Plays the clip from its start, restarting it if it plays; without a clip, warns only.
    void Play();
    /// Plays `clip` once over whatever plays, at Volume() × `volumeScale`.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
    /// Stops the clip and every one-shot.
    void Stop();
    /// True while the clip or any one-shot plays.
    bool IsPlaying() const;
    /// Position of the clip started by Play, s (0 when it does not play).
    float PlaybackTime() const;

    /// 0..1 (clamped).
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback-rate factor (1 = as recorded; 2 = an octave up and twice as short); >= 0.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    VoiceSettings SettingsFor(float volumeScale, bool loop) const;
    void ApplySettings();
    void ForgetFinishedOneShots();

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    float _pitch = 1;
    bool _loop = false;
    VoiceId _voice = 0;
    std::vector<OneShot> _oneShots;
};

}  // namespace runtime::audio
