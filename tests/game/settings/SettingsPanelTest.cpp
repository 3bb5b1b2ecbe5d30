/*
 * Drives the settings screens of the real menu scene with clicks and key presses, then checks what
 * is shown, what Current holds and what reached the store. Open loads the menu, finds the panel
 * and clicks through to the settings; tests prepare stored values before calling it and use the
 * panel's sliders and toggles after it. From there some go on to the key screen or the sound and
 * screen rows, which save under keys of their own. The last test needs no scene and checks just
 * the number formatting.
 */
#include "game/effects/SelfCollision.h"
#include "game/menu/MenuTestKit.h"
#include "game/match/MenuCamera.h"
#include "game/settings/KeyRebinder.h"
#include "game/settings/Preferences.h"
#include "game/settings/PreferencesPanel.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/jobs/JobArena.h"
#include "runtime/particles/ParticleSystem.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

#include <gtest/gtest.h>

using Assets::Scripts::SettingsManager;
using runtime::KeyValueStore;
using Strings = std::vector<std::string>;

namespace {

// The menu's settings screen, open in front of the camera.
class SettingsPanel : public ::testing::Test {
protected:
    void SetUp() override { SettingsManager::Current = {}; }
    void TearDown() override { SettingsManager::Current = {}; }
    // The privacy flag is stored before the scene loads so that it is in place when the menu
    // starts. The long runs of frames let the menu come up, and the settings screen arrive, before
    // the next click.
    void Open() {
        KeyValueStore::Instance().SetInt("privacyAccepted", 1);
        runtime::SceneManager::LoadScene("Menu");
        launch.Frames(300);
        panel = runtime::Object::FindObjectOfType<SettingsManager>();
        ASSERT_NE(panel, nullptr);
        launch.Click(menutest::Launch::Button("Settings"));
        launch.Frames(300);
    }
    // The order is blood, dismemberment, volume, speed, mass; other tests pick entries 1 and 4 by
    // index.
    Strings Displays() const {
        return {panel->BloodDisplay->GetText(), panel->DismemberDisplay->GetText(), panel->VolumeDisplay->GetText(),
                panel->SpeedDisplay->GetText(), panel->MassDisplay->GetText()};
    }

    menutest::Launch launch;
    SettingsManager* panel = nullptr;
};

TEST_F(SettingsPanel, FirstRunShowsTheDefaults) {
    Open();
    // The texts are scaled from the stored values: blood 100 / 10 = 10, threshold 2500 / 100 = 25,
    // volume 0.2 as 20 percent, and speed 0.5 / 0.6 = 0.83, as 0.6 is shown as x1.00.
    EXPECT_EQ(Displays(), (Strings{"10", "25", "20", "x0.83", "3.00"}));
    EXPECT_FLOAT_EQ(panel->SpeedSlider->Value(), 0.5f);
    EXPECT_FALSE(panel->CollisionToggle->IsOn());
}

TEST_F(SettingsPanel, StoredSettingsAreShownByTheNextPanel) {
    SettingsManager::Current.BloodAmount = 200;
    SettingsManager::Current.CharactersMass = 4.5f;
    SettingsManager::Save();
    // Clearing Current after the save means that the 20 and 4.50 shown below must have come out of
    // the store.
    SettingsManager::Current = {};
    Open();
    EXPECT_EQ(Displays(), (Strings{"20", "25", "20", "x0.83", "4.50"}));
}

TEST_F(SettingsPanel, SliderMovedByThePointerIsSavedAtOnceAndSurvivesAReopenedStore) {
    Open();
    // The time scale is set to a value unlike any speed the click can give, so a slider that
    // changed it directly would be noticed.
    runtime::Time::SetTimeScale(0.25f);
    launch.Click(panel->SpeedSlider->GetObject());
    const float speed = panel->SpeedSlider->Value();
    EXPECT_NEAR(speed, 0.65f, 0.05f);  // the middle of 0.1 .. 1.2
    EXPECT_EQ(SettingsManager::Current.GameSpeed, speed);
    EXPECT_EQ(panel->SpeedDisplay->GetText(), SettingsManager::SpeedText(speed));
    EXPECT_EQ(runtime::Time::TimeScale(), 0.25f);  // taken up only when the match next sets it

    // The write reaches the file on the store's writer thread.
    ASSERT_TRUE(KeyValueStore::Instance().Flush());
    // A second store on the same file takes over the store's instance, so the menu goes first.
    const auto file = KeyValueStore::Instance().Path();
    runtime::SceneManager::LoadScene("Empty");
    launch.Frames(1);
    // A separate store object reads the file afresh, so the checks below see what was written to
    // disk and not what the first store holds in memory.
    KeyValueStore reopened(file);
    EXPECT_EQ(reopened.GetInt("Build"), 9);
    std::string error;
    const auto stored = SettingsManager::FromJson(reopened.GetString("Settings"), {}, error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(stored->GameSpeed, speed);
}

TEST_F(SettingsPanel, FighterSlidersAnnounceTheirValues) {
    Open();
    std::vector<float> masses, thresholds;
    const auto massHandle = SettingsManager::OnMassChanged.Add([&](float v) { masses.push_back(v); });
    const auto breakHandle = SettingsManager::OnDismemberChanged.Add([&](float v) {
        EXPECT_EQ(SettingsManager::Current.DismemberThreshold, v);  // written before it is announced
        thresholds.push_back(v);
    });
    panel->MassSlider->SetValue(5);
    panel->DismemberSlider->SetValue(4000);
    // The events are static and the handlers refer to the local vectors, so both have to be
    // removed before the test returns.
    SettingsManager::OnMassChanged.Remove(massHandle);
    SettingsManager::OnDismemberChanged.Remove(breakHandle);
    // Comparing whole vectors also shows that a change is announced exactly once.
    EXPECT_EQ(masses, std::vector<float>{5});
    EXPECT_EQ(thresholds, std::vector<float>{4000});
    EXPECT_EQ(Displays()[1], "40");
    EXPECT_EQ(Displays()[4], "5.00");
}

TEST_F(SettingsPanel, ToggleSwitchesSelfCollisionOfTheBloodTemplates) {
    Open();
    runtime::JobArena arena{1};
    runtime::particles::ParticleSystemSettings settings;
    settings.PlayOnAwake = false;
    runtime::Object& blood = runtime::Object::Create("BloodTemplate");
    blood.AddComponent<runtime::particles::ParticleSystem>(settings);
    auto& collision = blood.AddComponent<SelfCollision>(arena);
    // The component starts switched off, as the setting does, so the first click has to switch it
    // on and the second has to switch it off again.
    collision.SetEnabled(false);
    panel->BloodPrefabs.emplace_back(&collision);

    launch.Click(panel->CollisionToggle->GetObject());
    EXPECT_TRUE(SettingsManager::Current.SelfCollision);
    EXPECT_TRUE(collision.Enabled());
    launch.Click(panel->CollisionToggle->GetObject());
    EXPECT_FALSE(collision.Enabled());
    // The component was given the local arena, so the object is destroyed and a frame is run while
    // the arena still exists; the scene itself lives on in the fixture.
    runtime::Object::Destroy(&blood);
    launch.Frames(1);
}

TEST_F(SettingsPanel, KeysAreReboundFromTheKeyboardAndAKeyInUseIsRefused) {
    Open();
    launch.Click(menutest::Launch::Button("Keys"));
    auto* rebinder = runtime::Object::FindObjectOfType<Assets::Scripts::KeyRebinder>();
    ASSERT_NE(rebinder, nullptr);
    using runtime::input::KeyCode;
    using Keys = Assets::Scripts::KeyBindings;
    // Asks the event system anew at each call, as the selection moves with the arrow keys.
    const auto selected = [] { return runtime::ui::EventSystem::Current()->Focus().Selected(); };
    launch.PressKey(KeyCode::DownArrow);
    launch.PressKey(KeyCode::LeftArrow);
    ASSERT_EQ(selected(), rebinder->Buttons[Keys::Red][Keys::Forward].Get()) << "the focus walks to Red's forward key";

    // Return makes the selected button wait for a key, and the next key pressed becomes its
    // binding.
    launch.PressKey(KeyCode::Return);
    launch.PressKey(KeyCode::W);
    EXPECT_EQ(Keys::Read().Get(Keys::Red, Keys::Forward), KeyCode::W) << "saved at once";
    // Looks for a button labelled W inside the key screen; finding Red's forward button shows that
    // the label changed along with the binding.
    EXPECT_EQ(menutest::Launch::Button("W", &rebinder->GetObject()).GetComponent<runtime::ui::Button>(),
              rebinder->Buttons[Keys::Red][Keys::Forward].Get());

    // One step down is Red's back key. W now belongs to Red's forward, so the attempt must leave A
    // in place and say why.
    launch.PressKey(KeyCode::DownArrow);
    launch.PressKey(KeyCode::Return);
    launch.PressKey(KeyCode::W);
    EXPECT_EQ(Keys::Read().Get(Keys::Red, Keys::Back), KeyCode::A) << "a key in use is refused";
    EXPECT_EQ(rebinder->Status->GetText(), "W is Red's forward already; Red's back stays A.");

    auto* camera = runtime::Object::FindObjectOfType<Assets::Scripts::MenuCamera>();
    // The camera's target tells which screen is open. It is noted before the key is armed, so that
    // an Escape which also left the screen would show as a different target.
    const auto screen = camera->Target;
    launch.PressKey(KeyCode::Return);
    launch.PressKey(KeyCode::Escape);
    EXPECT_EQ(rebinder->Status->GetText(), "Red's back stays A.");
    EXPECT_EQ(camera->Target, screen) << "the Escape that kept the key did not leave the screen";
    launch.PressKey(KeyCode::Escape);
    EXPECT_NE(camera->Target, screen) << "the next one does";
}

TEST_F(SettingsPanel, SoundAndScreenRowsSaveUnderTheirOwnKeys) {
    Open();
    launch.Click(menutest::Launch::Button("Sound & screen"));
    auto* rows = runtime::Object::FindObjectOfType<Assets::Scripts::PreferencesPanel>();
    ASSERT_NE(rows, nullptr);
    // The slider is selected without a click, because a click would move it to the middle. One
    // press of the left arrow then lowers the volume from 1 by a single step of 0.05.
    runtime::ui::EventSystem::Current()->Focus().Select(rows->EffectsSlider.Get());
    launch.PressKey(runtime::input::KeyCode::LeftArrow);
    EXPECT_FLOAT_EQ(Assets::Scripts::SoundPreferences::EffectsVolume(), 0.95f);
    EXPECT_EQ(rows->EffectsDisplay->GetText(), "95");
    launch.Click(rows->FullscreenToggle->GetObject());
    launch.Click(rows->WindowSizeSlider->GetObject());  // the middle of the offered sizes
    const auto display = Assets::Scripts::DisplayPreferences::Read();
    EXPECT_TRUE(display.Fullscreen);
    EXPECT_EQ(display.Window, (Assets::Scripts::DisplayPreferences::Size{1366, 768}));
    EXPECT_EQ(rows->WindowSizeDisplay->GetText(), "1366 \u00d7 768");
    EXPECT_TRUE(KeyValueStore::Instance().HasKey("Settings")) << "the record is saved beside them";
}

// Exact halves tell the rounding rules apart: 5 / 10 = 0.5 gives 1, 250 / 100 = 2.5 gives 3, and
// 0.125, which a float holds exactly, gives 0.13. Rounding halves to even would give 0, 2 and
// 0.12. The -1 case makes sure that -0.1 is shown as "0" and not as "-0".
TEST(SettingsDisplays, NumbersRoundHalvesAwayFromZero) {
    struct Case {
        std::string shown, expected;
    };
    for (const Case& c : {Case{SettingsManager::BloodText(100), "10"}, Case{SettingsManager::BloodText(5), "1"},
                          Case{SettingsManager::BloodText(-1), "0"}, Case{SettingsManager::DismemberText(250), "3"},
                          Case{SettingsManager::VolumeText(0.2f), "20"}, Case{SettingsManager::SpeedText(0.5f), "x0.83"},
                          Case{SettingsManager::SpeedText(0.6f), "x1.00"}, Case{SettingsManager::MassText(3), "3.00"},
                          Case{SettingsManager::MassText(0.125f), "0.13"}})
        EXPECT_EQ(c.shown, c.expected);
}

}  // namespace
