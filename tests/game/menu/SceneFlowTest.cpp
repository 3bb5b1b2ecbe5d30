/*
 * Follows the launch from the first scene through the consent scene and the loader to the menu,
 * and checks two helpers of the loader screen. The stored result_gdpr answer decides the path:
 * without it the launch waits at GDPR, with it the loader comes next. Tests therefore set or leave
 * out that key before loading a scene, then run frames and compare the scene names, texts or
 * stored values that result.
 */
#include "game/effects/AudioManager.h"
#include "game/match/InitScene.h"
#include "game/match/loading.h"
#include "game/menu/MenuTestKit.h"
#include "runtime/core/SceneManager.h"
#include "runtime/storage/KeyValueStore.h"
#include "runtime/ui/Text.h"
#include "scenes/Scenes.h"

#include <gtest/gtest.h>

#include <algorithm>

using Assets::Scripts::InitScene;
using runtime::KeyValueStore;
using Strings = std::vector<std::string>;

namespace {

// Every loading text shown while the loader scene was up.
Strings LoadingTexts(menutest::Launch& launch, long frames) {
    // Texts are gathered frame by frame because the loader goes away with its scene; the same text
    // can appear many times.
    Strings shown;
    for (long i = 0; i < frames; ++i) {
        launch.Frames(1);
        if (menutest::Launch::Scene() != "InitScene") continue;
        for (auto* loader : runtime::Object::FindObjectsOfType<InitScene>())
            if (loader->LoadingText) shown.push_back(loader->LoadingText->GetText());
    }
    return shown;
}

TEST(SceneFlow, FirstSceneIsFirstInTheBuildAndPlainLaunchesStartThere) {
    menutest::Launch launch;
    EXPECT_EQ(runtime::SceneManager::SceneName(0), Scenes::First);
    EXPECT_EQ((Strings{runtime::SceneManager::SceneName(1), runtime::SceneManager::SceneName(2),
                       runtime::SceneManager::SceneName(3)}),
              (Strings{"GDPR", "InitScene", "Menu"}));
}

TEST(SceneFlow, WithoutAConsentAnswerTheLaunchStopsAtTheConsentScene) {
    menutest::Launch launch;
    runtime::SceneManager::LoadScene(Scenes::First);
    // 300 frames fold to two names, so the launch reaches GDPR and stays there.
    EXPECT_EQ(menutest::Distinct(launch.Frames(300)), (Strings{Scenes::First, "GDPR"}));
}

TEST(SceneFlow, WithAConsentAnswerTheLaunchGoesThroughTheLoaderToTheMenu) {
    menutest::Launch launch;
    KeyValueStore::Instance().SetInt("result_gdpr", 1);
    runtime::SceneManager::LoadScene(Scenes::First);
    const Strings shown = LoadingTexts(launch, 300);
    EXPECT_EQ(menutest::Launch::Scene(), "Menu");
    // The list is searched for one text, since how many frames show each percentage is not fixed
    // here.
    EXPECT_NE(std::ranges::find(shown, "Loading... 90%"), shown.end());
}

TEST(SceneFlow, AcceptingConsentIsStoredAndLeadsOnToTheMenu) {
    menutest::Launch launch;
    runtime::SceneManager::LoadScene(Scenes::First);
    launch.Frames(60);
    ASSERT_EQ(menutest::Launch::Scene(), "GDPR");
    launch.Click(menutest::Launch::Button("Accept"));
    const Strings after = menutest::Distinct(launch.Frames(300));
    // Click runs three frames of its own that are not recorded, and by the first recorded frame
    // GDPR has already given way to the loader.
    EXPECT_EQ(after, (Strings{"InitScene", "Menu"}));
    const auto& store = KeyValueStore::Instance();
    EXPECT_EQ(store.GetInt("result_gdpr"), 1);
    EXPECT_EQ(store.GetInt("backupConsentUsed"), 1);
    EXPECT_EQ(store.GetInt("backupAccepted"), 1);
    EXPECT_STREQ(Assets::Scripts::loading::NextScene(), "InitScene");
}

TEST(SceneFlow, DecliningIsAnAnswerToo) {
    menutest::Launch launch;
    runtime::SceneManager::LoadScene("GDPR");
    launch.Frames(60);
    launch.Click(menutest::Launch::Button("Not now"));
    launch.Frames(5);
    EXPECT_EQ(menutest::Launch::Scene(), "InitScene");
    // The default of -1 tells a stored refusal, 0, from a key that was never written.
    EXPECT_EQ(KeyValueStore::Instance().GetInt("backupAccepted", -1), 0);
    EXPECT_EQ(KeyValueStore::Instance().GetInt("result_gdpr"), 1);
}

TEST(SceneFlow, TheAudioManagerFromTheFirstSceneLivesOnAlone) {
    menutest::Launch launch;
    KeyValueStore::Instance().SetInt("result_gdpr", 1);
    runtime::SceneManager::LoadScene(Scenes::First);
    launch.Frames(5);
    // Taken early and kept, to be compared after the scene changes: the same pointer and a count
    // of one show that no later scene replaced or doubled the manager.
    const auto* first = Assets::Scripts::AudioManager::_instance.Get();
    ASSERT_NE(first, nullptr);
    launch.Frames(300);
    ASSERT_EQ(menutest::Launch::Scene(), "Menu");
    EXPECT_EQ(Assets::Scripts::AudioManager::_instance.Get(), first);
    EXPECT_EQ(runtime::Object::FindObjectsOfType<Assets::Scripts::AudioManager>().size(), 1u);
}

TEST(LoaderScreen, ResolutionIsCappedAt720Lines) {
    struct Case {
        InitScene::Resolution screen, capped;
    };
    // Width shrinks in step with height: 2340 x 720 / 1080 = 1560. Screens of 720 lines or fewer
    // stay as they are. For 1081x721 the width comes to about 1079.5 and the fraction is dropped,
    // giving 1079.
    for (const Case& c : {Case{{2340, 1080}, {1560, 720}}, Case{{1920, 1080}, {1280, 720}}, Case{{1280, 720}, {1280, 720}},
                          Case{{1000, 600}, {1000, 600}}, Case{{1081, 721}, {1079, 720}}})
        EXPECT_EQ(InitScene::CappedResolution(c.screen), c.capped) << c.screen.Width << "x" << c.screen.Height;
}

TEST(LoaderScreen, ProgressReadsAsAWholePercentage) {
    EXPECT_EQ(InitScene::ProgressText(0), "Loading... 0%");
    EXPECT_EQ(InitScene::ProgressText(0.9f), "Loading... 90%");
    // 12.5 goes up to 13, so the percentage is rounded and not cut off.
    EXPECT_EQ(InitScene::ProgressText(0.125f), "Loading... 13%");
    EXPECT_EQ(InitScene::ProgressText(1), "Loading... 100%");
}

}  // namespace
