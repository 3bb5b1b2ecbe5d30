/*
 * Checks how sound requests turn into playing sources, volumes and announcements. The fixture
 * fills a manager's effect and music lists by hand and records each OnPlaySound event, so a test
 * can compare what a source received with what listeners were told. Requests go through static
 * functions that reach the manager in the scene, so one must exist when they are called. The
 * event, the fading flag, the active music and the settings are static too and outlive a test,
 * which is why the fixture's destructor restores them.
 */
#include "fixtures/HeadlessApp.h"
#include "game/effects/AudioManager.h"
#include "game/settings/SettingsManager.h"
#include "runtime/audio/AudioClip.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Assets::Scripts::AudioManager;
using runtime::Object;
using runtime::audio::AudioClip;
using runtime::audio::AudioSource;

namespace {

// A constant signal at 22050 samples per second: 0.5 s makes 11025 samples. Only the length
// matters to these tests, as it decides when a source stops playing.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
    return std::make_shared<AudioClip>(name, std::vector<std::int16_t>(std::size_t(22050 * seconds), 1000), 22050);
}

struct Played {
    std::string name;
    bool wait, oneShot;
    float volume, pitch;
};

class Audio : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    AudioManager& manager = Object::Create("Audio").AddComponent<AudioManager>();
    std::vector<Played> played;
    // The handler captures this fixture while the event is static, so it has to be removed before
    // the fixture goes. It is declared after the list it fills.
    runtime::EventHandle listener = AudioManager::OnPlaySound.Add(
        [this](const std::string& n, bool w, bool o, float v, float p) { played.push_back({n, w, o, v, p}); });

    // Effects are requested by the name of their object. The clip gets a different name on
    // purpose, so a lookup by clip would fail here.
    AudioSource& Effect(const std::string& objectName, float volume = 1, float seconds = 0.5f) {
        auto& source = Object::Create(objectName, &manager.GetTransform()).AddComponent<AudioSource>();
        source.SetClip(Tone("clip-of-" + objectName, seconds));
        manager.SoundFX.push_back({&source, volume, 1});
        return source;
    }
    // Music is the other way round: each object is called "track" and the clip's name tells them
    // apart when a fade is asked for.
    AudioSource& Track(const std::string& clipName, float volume) {
        auto& source = Object::Create("track", &manager.GetTransform()).AddComponent<AudioSource>();
        source.SetClip(Tone(clipName, 5));
        source.SetLoop(true);
        manager.Music.push_back({&source, volume, 1});
        return source;
    }
    ~Audio() override {
        AudioManager::OnPlaySound.Remove(listener);
        AudioManager::Fading = false;
        AudioManager::ActiveMusic.clear();
        Assets::Scripts::SettingsManager::Current = {};
    }
};

TEST_F(Audio, WaitingRequestIsDroppedWhileTheEffectStillPlays) {
    Effect("Punch");
    AudioManager::PlayAudioEffect("Punch", true, true, 1, 1);
    AudioManager::PlayAudioEffect("Punch", true, true, 1, 1);
    // The second request raised no event either, so a dropped request is silent rather than
    // announced and skipped.
    EXPECT_EQ(played.size(), 1u);
    app.Frames(60);  // the clip is 0.5 s long
    AudioManager::PlayAudioEffect("Punch", true, true, 1, 1);
    EXPECT_EQ(played.size(), 2u);
}

TEST_F(Audio, SourceTakesTheScaledVolumeButTheEventCarriesTheArguments) {
    AudioSource& hit = Effect("GenericHit", 0.8f);
    AudioManager::PlayAudioEffect("GenericHit", false, false, 0.5f, 0.95f);
    // The entry's own volume scales the requested one, 0.8 × 0.5 = 0.4, while listeners below
    // still get the plain 0.5.
    EXPECT_FLOAT_EQ(hit.Volume(), 0.4f);
    EXPECT_FLOAT_EQ(hit.Pitch(), 0.95f);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_FLOAT_EQ(played[0].volume, 0.5f);
    EXPECT_FALSE(played[0].wait);
    EXPECT_FALSE(played[0].oneShot);
}

TEST_F(Audio, FirstEntryOfARepeatedNameAlwaysPlays) {
    AudioSource& first = Effect("Slip");
    AudioSource& second = Effect("Slip");
    AudioManager::PlayAudioEffect("Slip", false, true, 1, 1);
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
}

TEST_F(Audio, UnknownNameOrNoManagerFailsAndAnnouncesNothing) {
    Effect("Punch");
    EXPECT_THROW(AudioManager::PlayAudioEffect("Punchh", false, true, 1, 1), std::invalid_argument);
    // The frame that follows lets the destruction take effect. The name "Punch" was valid before,
    // so the next failure comes from the missing manager and has its own exception type. The
    // manager reference must not be used after this.
    Object::Destroy(&manager.GetObject());
    app.Frames(1);
    EXPECT_THROW(AudioManager::PlayAudioEffect("Punch", false, true, 1, 1), std::logic_error);
    EXPECT_TRUE(played.empty());
}

TEST_F(Audio, FadeBringsTheNamedTrackUpOnRealTimeAndTheOthersDown) {
    Assets::Scripts::SettingsManager::Current.MusicVolume = 0.5f;
    AudioSource& menu = Track("Menu", 0.8f);
    AudioSource& game = Track("Game", 1);
    // Both start at full volume, so Game has to come down to 0.5 and Menu to 0. Starting at the
    // goal would hide a fade that does nothing.
    menu.SetVolume(1);
    game.SetVolume(1);
    runtime::Time::SetTimeScale(0);  // paused: the fade still runs
    AudioManager::FadeMusicIn("Game", 0.5f);
    EXPECT_TRUE(AudioManager::Fading);
    AudioManager::SetMusicVolume(0.1f);  // ignored while fading
    app.Frames(70);
    EXPECT_FALSE(AudioManager::Fading);
    EXPECT_TRUE(AudioManager::MusicStarted());
    EXPECT_NEAR(game.Volume(), 0.5f, 0.02f);
    EXPECT_NEAR(menu.Volume(), 0, 0.02f);
    // The same call that was ignored during the fade takes effect once Fading is false.
    AudioManager::SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(game.Volume(), 0.3f);
}

}  // namespace
