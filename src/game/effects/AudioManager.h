#pragma once
// Sound effects by name and the music. Every effect that starts is announced with the exact
// arguments it was played with, so the replay and the network can play it again elsewhere.
// All music tracks play together from the first start; fades pick the one that is heard.
#include "runtime/audio/AudioSource.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <map>
#include <string>
#include <vector>

namespace Assets::Scripts {

class AudioManager : public runtime::Component {
public:
    struct SoundEffect {
        runtime::Ref<runtime::audio::AudioSource> Source;  ///< plays this sound; its clip is the sound
        float Volume = 1;                                   ///< base volume
        float Pitch = 1;                                    ///< base pitch
    };
    using SoundDelegate = std::function<void(const std::string& effectName, bool wait, bool oneShot,
                                             float volumeMultiplier, float pitchMultiplier)>;

    /// Effects, known by the name of their source's object.
    std::vector<SoundEffect> SoundFX;
    /// Music tracks, known by the name of their source's clip.
    std::vector<SoundEffect> Music;

    static runtime::Ref<AudioManager> _instance;
    static runtime::Event<const std::string&, bool, bool, float, float> OnPlaySound;
    static bool Fading;
    static std::string ActiveMusic;

    /// Plays an effect on the live manager. Throws when there is none or no effect bears the name.
    static void PlayAudioEffect(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                                float pitchMultiplier);
    void PlayClip(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                  float pitchMultiplier);
    /// A live manager has an effect of this name.
    static bool HasEffect(const std::string& effectName);
    /// Makes `musicName` the heard track over `fadeTime` seconds of real time.
    static void FadeMusicIn(const std::string& musicName, float fadeTime);
    /// Loads and starts every track once, unless they all play already.
    static void StartMusic();
    /// True when every track's source plays (also with no tracks).
    static bool MusicStarted();
    /// Sets the heard track's volume; ignored while a fade runs.
    static void SetMusicVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::Routine WaitForMusic();
    runtime::Routine MusicFadeCoroutine(std::string musicName, float fadeTime);
    const SoundEffect& Effect(const std::string& effectName);
    /// The effect of this name, or nullptr.
    const SoundEffect* FindEffect(const std::string& effectName);

    std::map<std::string, SoundEffect> _soundFXDictionary;
    runtime::EventHandle _onMusicVolume = 0;
};

}  // namespace Assets::Scripts
