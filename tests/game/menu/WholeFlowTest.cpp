// A new player's whole evening, with the keyboard only and again with a controller only: the
// consent screen, the privacy gate, the menu, a match against the computer to its end screen
// and the advert there, the replay, the settings, the local-network screen and the way out. No
// pointer is used.
#include "game/match/GameUI.h"
#include "game/match/MenuCamera.h"
#include "game/menu/MenuTestKit.h"
#include "game/platform/CustomAd.h"
#include "game/platform/GameAds.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/input/Input.h"
#include "runtime/physics/RigidBody.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

namespace {

using Assets::Scripts::GameUI;
using Assets::Scripts::MenuCamera;
using runtime::input::GamepadButton;
using runtime::input::Input;
using runtime::input::KeyCode;

enum class Device { Keyboard, Controller };

/// The player's hands on one device: taps and holds, each given a few frames to land.
class Player {
public:
    Player(menutest::Launch& launch, Device device) : _launch(launch), _device(device) {
        if (device == Device::Controller) Input::InjectGamepadConnected(0, true);
    }
    void Up() { Tap(KeyCode::UpArrow, GamepadButton::DPadUp); }
    void Down() { Tap(KeyCode::DownArrow, GamepadButton::DPadDown); }
    void Right() { Tap(KeyCode::RightArrow, GamepadButton::DPadRight); }
    void Choose() { Tap(KeyCode::Return, GamepadButton::A); }
    void Back() { Tap(KeyCode::Escape, GamepadButton::B); }
    /// Red's walk away from the opponent: its back key, or the d-pad to the left.
    void HoldWalkBack(bool down) {
        if (_device == Device::Keyboard) down ? Input::InjectKeyDown(KeyCode::A) : Input::InjectKeyUp(KeyCode::A);
        else Input::InjectGamepadButton(0, GamepadButton::DPadLeft, down);
        _launch.Frames(2);
    }
    /// Runs frames until `done` holds, at most `frames`; whether it came to hold.
    bool Until(const std::function<bool()>& done, long frames) {
        for (long i = 0; i < frames && !done(); ++i) _launch.Frames(1);
        return done();
    }

private:
    void Tap(KeyCode key, GamepadButton button) {
        if (_device == Device::Keyboard) {
            Input::InjectKeyDown(key);
            _launch.Frames(1);
            Input::InjectKeyUp(key);
        } else {
            Input::InjectGamepadButton(0, button, true);
            _launch.Frames(1);
            Input::InjectGamepadButton(0, button, false);
        }
        _launch.Frames(20);
    }
    menutest::Launch& _launch;
    Device _device;
};

std::string TargetScreen() {
    const auto* camera = runtime::Object::FindObjectOfType<MenuCamera>();
    return camera && camera->Target.Screen ? camera->Target.Screen->Name() : "";
}

class WholeFlow : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override { Assets::Scripts::SettingsManager::Current = {}; }
    void TearDown() override {
        Assets::Scripts::GameAds::TimeSinceLastAd = 0;
        Assets::Scripts::SettingsManager::Current = {};
        Assets::Scripts::Bot::Enabled = false;
        GameUI::Wins.clear();
    }
    menutest::Launch launch;
};

TEST_P(WholeFlow, FromTheConsentScreenToQuitWithoutThePointer) {
    Player player(launch, GetParam());
    const auto scene = [](const char* name) { return [name] { return menutest::Launch::Scene() == name; }; };
    const auto screen = [](const char* name) { return [name] { return TargetScreen() == name; }; };
    runtime::SceneManager::LoadScene(Scenes::First);
    ASSERT_TRUE(player.Until(scene("GDPR"), 100));
    launch.Frames(30);
    player.Choose();  // "Not now": a key pressed unread gives no consent
    ASSERT_TRUE(player.Until(scene("Menu"), 600));
    ASSERT_TRUE(player.Until(screen("PrivacyScreen"), 100));
    launch.Frames(60);
    player.Choose();  // "Accept and play"
    ASSERT_TRUE(screen("MainScreen")());

    player.Choose();  // "Play"
    ASSERT_TRUE(screen("ModeScreen")());
    player.Choose();  // "Against the computer"
    ASSERT_TRUE(player.Until(scene("Game"), 600));
    ASSERT_TRUE(player.Until([] { return GameUI::Instance && GameUI::Instance->IsActiveAndEnabled(); }, 600));
    GameUI& game = *GameUI::Instance;
    EXPECT_TRUE(Assets::Scripts::Bot::Enabled);

    Assets::Scripts::GameAds::TimeSinceLastAd = 1000;  // an advert is due at the end screen
    const float redStart = game.LeftWrestler->Locomotion->Hips->Position().x;
    player.HoldWalkBack(true);
    launch.Frames(100);
    player.HoldWalkBack(false);
    EXPECT_LT(game.LeftWrestler->Locomotion->Hips->Position().x, redStart) << "the device walks its fighter";
    // How a round is lost is the fight's business; this flow only needs it to end.
    game.LeftWrestler->Locomotion->Fail(Assets::Scripts::FallCause::Boundary);
    ASSERT_TRUE(player.Until([&] { return game.EndMenu->ActiveSelf(); }, 600)) << "the round ends and its end screen shows";
    auto* advert = runtime::Object::FindObjectOfType<Assets::Scripts::CustomAd>();
    ASSERT_NE(advert, nullptr) << "the game's own advert is up";
    player.Back();
    EXPECT_TRUE(advert->GetObject().ActiveSelf()) << "it cannot be closed before its countdown ends";
    launch.Frames(600);
    player.Back();
    EXPECT_FALSE(advert->GetObject().ActiveSelf()) << "the back key closes it once it may be closed";
    player.Right();
    player.Choose();  // "Replay"
    EXPECT_TRUE(game.InReplay());
    player.Back();
    EXPECT_FALSE(game.InReplay());
    EXPECT_TRUE(game.EndMenu->ActiveSelf());
    for (int i = 0; i < 3; ++i) player.Right();  // past "Save replay" and "Save video"
    player.Choose();  // "Menu"
    ASSERT_TRUE(player.Until(scene("Menu"), 600));
    ASSERT_TRUE(player.Until(screen("MainScreen"), 100));

    player.Down();
    player.Choose();  // "Settings"
    ASSERT_TRUE(screen("SettingsScreen")());
    launch.Frames(30);
    player.Right();  // the blood slider, focused first
    EXPECT_GT(Assets::Scripts::SettingsManager::Current.BloodAmount, 100);
    player.Back();
    ASSERT_TRUE(screen("MainScreen")());

    player.Up();
    player.Choose();  // "Play"
    player.Down();
    player.Down();
    player.Choose();  // "Local network"
    ASSERT_TRUE(screen("NetworkScreen")());
    player.Back();
    player.Back();
    ASSERT_TRUE(screen("MainScreen")());

    for (int i = 0; i < 3; ++i) player.Down();
    player.Choose();  // "Quit"
    ASSERT_TRUE(screen("QuitScreen")());
    EXPECT_FALSE(runtime::Application::Instance().QuitRequested());
    player.Right();
    player.Choose();  // "Quit" again, past the safe "Back"
    EXPECT_TRUE(runtime::Application::Instance().QuitRequested());
}

INSTANTIATE_TEST_SUITE_P(Devices, WholeFlow, ::testing::Values(Device::Keyboard, Device::Controller),
                         [](const auto& info) { return info.param == Device::Keyboard ? "Keyboard" : "Controller"; });

}  // namespace
