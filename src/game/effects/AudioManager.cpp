/*
 * Plays sound effects by name and keeps the music tracks running together, choosing the audible
 * one by volume alone. The static entry points forward to the live instance, which is set on
 * enable. An effect request finds its entry, sets volume and pitch, plays, and is then announced
 * through OnPlaySound. A music request records the active name, starts the tracks if needed and
 * runs a fade, during which SetMusicVolume stands back.
 */
#include "game/effects/AudioManager.h"

#include "game/settings/Preferences.h"
#include "game/settings/SettingsManager.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Math.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

namespace Assets::Scripts {

using runtime::audio::AudioSource;

runtime::Ref<AudioManager> AudioManager::_instance;
runtime::Event<const std::string&, bool, bool, float, float> AudioManager::OnPlaySound;
// True while a fade coroutine is writing the track volumes.
bool AudioManager::Fading = false;
std::string AudioManager::ActiveMusic;

// For calls that cannot go on without a manager. The music functions and HasEffect quietly do
// nothing or return false instead.
static AudioManager& LiveManager() {
    if (!AudioManager::_instance) throw std::logic_error("no AudioManager is alive");
    return *AudioManager::_instance;
}

// Compares the clip's name, whereas effects are looked up by the name of the object that holds
// their source.
static bool ClipNamed(const AudioManager::SoundEffect& track, const std::string& name) {
    return track.Source && track.Source->Clip() && track.Source->Clip()->Name() == name;
}

void AudioManager::OnEnable() {
    _instance = this;
    runtime::Object::DontDestroyOnLoad(GetObject());
    _onMusicVolume = SettingsManager::OnMusicVolumeChanged.Add([](float volume) { SetMusicVolume(volume); });
}

void AudioManager::OnDisable() { SettingsManager::OnMusicVolumeChanged.Remove(_onMusicVolume); }

// Looks in the cache first, then searches the list. The cache keeps a copy of the entry, so later
// edits to SoundFX do not reach a name already found. Returns null for an unknown name, which
// HasEffect relies on; Effect turns it into an exception.
const AudioManager::SoundEffect* AudioManager::FindEffect(const std::string& effectName) {
    if (const auto cached = _soundFXDictionary.find(effectName); cached != _soundFXDictionary.end())
        return &cached->second;
    const auto found = std::find_if(SoundFX.begin(), SoundFX.end(), [&](const SoundEffect& e) {
        return e.Source && e.Source->GetObject().Name() == effectName;
    });
    // Only names found are kept: a stream of unknown ones leaves the cache as it was.
    return found == SoundFX.end() ? nullptr : &(_soundFXDictionary[effectName] = *found);
}

const AudioManager::SoundEffect& AudioManager::Effect(const std::string& effectName) {
    const SoundEffect* effect = FindEffect(effectName);
    if (!effect) throw std::invalid_argument(fmt::format("no sound effect is named \"{}\"", effectName));
    return *effect;
}

bool AudioManager::HasEffect(const std::string& effectName) { return _instance && _instance->FindEffect(effectName); }

void AudioManager::PlayAudioEffect(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                                   float pitchMultiplier) {
    LiveManager().PlayClip(effectName, wait, oneShot, volumeMultiplier, pitchMultiplier);
}

void AudioManager::PlayClip(const std::string& effectName, bool wait, bool oneShot, float volumeMultiplier,
                            float pitchMultiplier) {
    const SoundEffect& effect = Effect(effectName);
    AudioSource* source = effect.Source.Get();
    if (!source) throw std::logic_error(fmt::format("the source of sound effect \"{}\" is gone", effectName));
    // A skipped request changes neither volume nor pitch, and is not announced either.
    if (wait && source->IsPlaying()) return;
    // The player's effects volume is this device's own: the request passed on stays as made.
    source->SetVolume(effect.Volume * volumeMultiplier * SoundPreferences::EffectsVolume());
    source->SetPitch(effect.Pitch * pitchMultiplier);
    // The one-shot path lets a sound overlap with itself, while Play restarts the source.
    if (oneShot) {
        source->PlayOneShot(source->Clip());
    } else {
        source->Play();
    }
    OnPlaySound.Raise(effectName, wait, oneShot, volumeMultiplier, pitchMultiplier);
}

// True only if all tracks are playing, so a single stopped one, or one without a source, makes
// StartMusic start them all. An empty list counts as started.
bool AudioManager::MusicStarted() {
    if (!_instance) return false;
    return std::all_of(_instance->Music.begin(), _instance->Music.end(),
                       [](const SoundEffect& m) { return m.Source && m.Source->IsPlaying(); });
}

void AudioManager::StartMusic() {
    if (!MusicStarted() && _instance) _instance->StartRoutine(_instance->WaitForMusic());
}

// Starts the tracks in the same frame so that they run side by side. Loading is requested for all
// of them first, and playing waits until the last is ready; otherwise short loads would get a head
// start.
runtime::Routine AudioManager::WaitForMusic() {
    for (const SoundEffect& m : Music)
        if (m.Source && m.Source->Clip()) m.Source->Clip()->LoadAudioData();
    for (;;) {
        co_await runtime::EndOfFrame{};
        const bool loaded = std::all_of(Music.begin(), Music.end(), [](const SoundEffect& m) {
            // A track without a source or clip counts as loaded, since waiting for it would never
            // end.
            return !m.Source || !m.Source->Clip() || m.Source->Clip()->AudioDataLoaded();
        });
        if (loaded) break;
    }
    co_await runtime::EndOfFrame{};
    for (const SoundEffect& m : Music)
        if (m.Source) m.Source->Play();
}

void AudioManager::FadeMusicIn(const std::string& musicName, float fadeTime) {
    if (!_instance) return;
    // Set before the fade starts, because SetMusicVolume uses it to find the track to adjust.
    ActiveMusic = musicName;
    StartMusic();
    _instance->StartRoutine(_instance->MusicFadeCoroutine(musicName, fadeTime));
}

// Takes the name by value: the coroutine outlives the call that started it, and a reference could
// dangle after the first wait.
runtime::Routine AudioManager::MusicFadeCoroutine(std::string musicName, float fadeTime) {
    Fading = true;
    float p = 0;
    while (p <= fadeTime) {
        for (const SoundEffect& m : Music) {
            if (!m.Source) continue;
            // The volume setting is read again each frame, so a change made during the fade still
            // takes effect even though SetMusicVolume returns early. Tracks with another clip head
            // for silence.
            const float target = ClipNamed(m, musicName) ? m.Volume * SettingsManager::Current.MusicVolume : 0;
            // Blends from the current volume, not the starting one, so the change speeds up toward
            // the end. With a 1 s fade, 0.5 s frames and a target of 0.8 from silence, the volumes
            // are 0, 0.4 and 0.8.
            m.Source->SetVolume(runtime::Lerp(m.Source->Volume(), target, p / fadeTime));
        }
        p += runtime::Time::UnscaledDeltaTime();  // real time: fades go on while the match is paused
        co_await runtime::EndOfFrame{};
    }
    Fading = false;
}

// Adjusts the active track alone, as the others are meant to stay silent. Throws when no track's
// clip has the active name. A match always has a source, because ClipNamed checks for one.
void AudioManager::SetMusicVolume(float volume) {
    if (Fading || !_instance) return;
    const auto& music = _instance->Music;
    const auto active = std::find_if(music.begin(), music.end(), [](const SoundEffect& m) { return ClipNamed(m, ActiveMusic); });
    if (active == music.end()) throw std::invalid_argument(fmt::format("no music track is named \"{}\"", ActiveMusic));
    active->Source->SetVolume(active->Volume * volume);
}

}  // namespace Assets::Scripts
