/*
 * Drives the menu scene through its camera: which screen is targeted, how near the camera has
 * come, how the screens fade and when the next scene loads. Open stores the privacy answer, loads
 * the scene, finds the camera and lets it arrive; the screen helpers read through that pointer, so
 * it has to be set first. Target changes at once on a click or key and is checked straight away.
 * Distance and opacity follow the glide, so they are checked after Settle.
 */
#include "game/match/GameUI.h"
#include "game/match/MenuCamera.h"
#include "game/menu/MenuTestKit.h"
#include "game/wrestler/Bot.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

using Assets::Scripts::MenuCamera;
using runtime::KeyValueStore;
using runtime::input::KeyCode;

namespace {

class Menu : public ::testing::Test {
protected:
    // Opens the menu, with the privacy terms accepted before or not, and lets the camera arrive.
    void Open(bool privacyAccepted) {
        // Stored before the scene loads, so that the menu already finds the answer when it starts.
        if (privacyAccepted) KeyValueStore::Instance().SetInt("privacyAccepted", 1);
        runtime::SceneManager::LoadScene("Menu");
        launch.Frames(1);
        camera = runtime::Object::FindObjectOfType<MenuCamera>();
        ASSERT_NE(camera, nullptr);
        Settle();
    }
    // 400 frames of 0.01 s give the camera 4 s to glide.
    void Settle() { launch.Frames(400); }
    const MenuCamera::MenuScreen& Screen(int index) const { return camera->MenuScreens.at(std::size_t(index)); }
    runtime::Object& Button(const char* caption, int screen) {
        return menutest::Launch::Button(caption, Screen(screen).Screen.Get());
    }
    float Alpha(int index) const { return Screen(index).Group->Alpha; }
    // Arrived: within the sway of the resting place (the sway moves that place by up to 0.21 m).
    static constexpr float Arrived = 0.5f;
    float DistanceToPlace(int index) const {
        return glm::length(camera->GetTransform().Position() - camera->CameraPlace(Screen(index)));
    }

    menutest::Launch launch;
    MenuCamera* camera = nullptr;
};

TEST_F(Menu, FirstLaunchShowsThePrivacyScreenUntilAccepted) {
    Open(false);
    EXPECT_EQ(camera->Target, Screen(MenuCamera::PrivacyScreen));
    EXPECT_TRUE(camera->PrivacyMenu->ActiveSelf());
    EXPECT_LT(DistanceToPlace(MenuCamera::PrivacyScreen), Arrived);

    launch.Click(Button("Accept and play", MenuCamera::PrivacyScreen));
    EXPECT_EQ(KeyValueStore::Instance().GetInt("privacyAccepted"), 1);
    EXPECT_EQ(camera->Target, Screen(0));
    EXPECT_FALSE(camera->PrivacyMenu->ActiveSelf());

    // The history is a plain stack: back from the main screen returns to the (now empty) gate.
    Settle();
    launch.PressKey(KeyCode::Escape);
    EXPECT_EQ(camera->Target, Screen(MenuCamera::PrivacyScreen));
    EXPECT_FALSE(camera->PrivacyMenu->ActiveSelf());
}

TEST_F(Menu, LaterLaunchesGoStraightToTheMainScreen) {
    Open(true);
    EXPECT_EQ(camera->Target, Screen(0));
    EXPECT_FALSE(camera->PrivacyMenu->ActiveSelf());
    EXPECT_LT(DistanceToPlace(0), Arrived);
    EXPECT_GT(Alpha(0), 0.9f);
    // Screen 2 is far from the resting camera, so it shows at the opacity floor.
    EXPECT_FLOAT_EQ(Alpha(2), 0.03f);

    launch.PressKey(KeyCode::Escape);  // the first screen is never left by the back key
    EXPECT_EQ(camera->Target, Screen(0));
    EXPECT_EQ(camera->History().size(), 1u);
}

TEST_F(Menu, BackReturnsThroughTheHistoryAndTheLeftScreenFades) {
    Open(true);
    launch.Click(Button("Play", 0));
    Settle();
    EXPECT_EQ(camera->Target, Screen(1));
    launch.Click(Button("Local network", 1));
    Settle();
    EXPECT_EQ(camera->Target, Screen(3));
    // The history now holds screens 0, 1 and 3; Escape takes off the 3, and the Back button below
    // takes off the 1.
    launch.PressKey(KeyCode::Escape);
    EXPECT_EQ(camera->Target, Screen(1));
    EXPECT_EQ(camera->PreviousTarget, Screen(3));
    Settle();
    EXPECT_LT(DistanceToPlace(1), Arrived);
    EXPECT_NEAR(Alpha(3), MenuCamera::OpacityAt(DistanceToPlace(3)), 0.05f);  // a sway step may follow the fade
    EXPECT_LT(Alpha(3), 0.1f);
    launch.Click(Button("Back", 1));
    EXPECT_EQ(camera->Target, Screen(0));
}

TEST_F(Menu, DesktopShowsKeysAndQuitAndDropsThePhoneHints) {
    Open(true);
    // The lookup throws when no button has the caption, so not throwing is the proof that the
    // button is there.
    EXPECT_NO_THROW(Button("Quit", 0));
    EXPECT_NE(runtime::Object::Find("Controls"), nullptr);
    for (auto* text : runtime::Object::FindObjectsOfType<runtime::ui::Text>(true))
        EXPECT_EQ(text->GetText().find("Hold the arrow"), std::string::npos);
}

TEST_F(Menu, OpacityFallsWithDistanceToAFloor) {
    struct Case {
        float distance, alpha;
    };
    // The cases fit a loss of 0.2 per unit: 1 - 0.2 x 4.85 = 0.03 is where the floor begins, so 10
    // gives the same, and a negative distance is held at 1.
    for (const Case& c : {Case{0, 1}, Case{1, 0.8f}, Case{4.85f, 0.03f}, Case{10, 0.03f}, Case{-1, 1}})
        EXPECT_NEAR(MenuCamera::OpacityAt(c.distance), c.alpha, 1e-5f) << c.distance;
}

TEST_F(Menu, MenuRunsAtNormalSpeedAfterAPausedMatch) {
    // Set before the load, as a match left while paused would leave it.
    runtime::Time::SetTimeScale(0);
    Open(true);
    EXPECT_EQ(runtime::Time::TimeScale(), 1);
}

TEST_F(Menu, ModeButtonGlidesHomeThenLoadsTheMatchOnce) {
    // Both flags start opposite to what the button sets, so the checks below cannot pass by
    // leftover values.
    Assets::Scripts::Bot::Enabled = false;
    Assets::Scripts::GameUI::MultiPlayerGame = true;
    Open(true);
    launch.Click(Button("Play", 0));
    Settle();
    launch.Click(Button("Against the computer", 1));
    EXPECT_FALSE(camera->MoveToTarget);
    EXPECT_TRUE(Assets::Scripts::Bot::Enabled);
    EXPECT_FALSE(Assets::Scripts::GameUI::MultiPlayerGame);
    // A second choice during the glide changes nothing and starts no second load.
    runtime::Object& twoPlayers = Button("Two players, one screen", 1);
    // Scenes are told apart by address: while this one stays active, the glide has not yet ended
    // in a load.
    const runtime::Scene* menu = &runtime::SceneManager::ActiveScene();
    launch.Click(twoPlayers);
    EXPECT_TRUE(Assets::Scripts::Bot::Enabled);
    EXPECT_EQ(&runtime::SceneManager::ActiveScene(), menu);

    std::vector<const runtime::Scene*> loaded;
    for (int frame = 0; frame < 300; ++frame) {
        launch.App().Frames(1);
        // Notes a scene only when the active one changes, compared with the menu at first and with
        // the last noted scene afterwards. One entry after 300 frames means a single load; a
        // second load would add another.
        if (loaded.empty() ? &runtime::SceneManager::ActiveScene() != menu : &runtime::SceneManager::ActiveScene() != loaded.back())
            loaded.push_back(&runtime::SceneManager::ActiveScene());
    }
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(menutest::Launch::Scene(), "Game");
    // The flag is static and outlives this test, so it is put back for the next one.
    Assets::Scripts::Bot::Enabled = false;
}

TEST_F(Menu, TransitionFromHomeLoadsAtOnce) {
    runtime::SceneManager::LoadScene("Menu");
    launch.Frames(1);
    camera = runtime::Object::FindObjectOfType<MenuCamera>();
    // The camera has not been sent to another screen, so there is no way home to glide and one
    // frame must be enough for the load.
    camera->Transition("Empty");
    launch.Frames(1);
    EXPECT_EQ(menutest::Launch::Scene(), "Empty");
}

}  // namespace
