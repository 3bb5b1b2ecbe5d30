// The replay screen driven as a player drives it: dragging across it scrubs the playback, Back
// (or the back key) returns to the end menu, the record button reaches the recorder, the end
// menu's "Save replay" writes the round into the replays folder, and a replay opened from a file
// is watched on the same screen.
#include "MatchKit.h"
#include "game/match/GameUI.h"
#include "game/platform/AndroidUtils.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayManager.h"
#include "game/match/ReplayOpener.h"
#include "game/replay/ReplayOverlay.h"
#include "game/replay/SaveReplayButton.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/app/Application.h"
#include "runtime/core/Object.h"
#include "runtime/core/SceneManager.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using Assets::Scripts::GameUI;
using Assets::Scripts::ReplayManager;
using runtime::Object;
using runtime::Vector2;
using runtime::input::Input;
using runtime::input::KeyCode;
using runtime::input::TouchPhase;

// Drives the replay screen with injected pointer, touch and key input in a live match. The
// ReplayScreen fixture plays a round to its end menu and opens the replay, so its tests start from
// the same place; Drag and Leave build on it and run their test once per parameter. Injected input
// takes effect in the frames stepped after it, so the order is inject, step, then check. Results
// are read from the replay manager, the match interface and its static flags.
constexpr float FrameTime = 1.0f / 60;

/// A live match fought for a second, lost by Red, and opened on its replay screen.
class ReplayScreen : public ::testing::Test {
protected:
    void SetUp() override {
        game = match.WaitForRound();
        ASSERT_NE(game, nullptr);
        match_tests::RunGameSeconds(match.App, 1.0, FrameTime);
        match.Fighter("Red")->Locomotion->Fail(Assets::Scripts::FallCause::Boundary);
        // Two delays on two clocks have to pass: the result comes 0.2 s of game time after the
        // fall, and the end menu 1 s of real time after the result. Waiting 0.3 s and then 1.1 s
        // clears each by 0.1 s.
        match_tests::RunGameSeconds(match.App, 0.3, FrameTime);
        match_tests::RunRealSeconds(match.App, 1.1, FrameTime);
        ASSERT_TRUE(game->EndMenu->ActiveSelf());
        match_tests::ClickOn(match.App, game->ReplayButton->GetObject());
        ASSERT_TRUE(game->InReplay());
        manager = ReplayManager::Instance.Get();
        ASSERT_NE(manager, nullptr);
    }
    // The flag is static and outlives the match. A failed record press or a test may have cleared
    // it, and the next test would then open without its record button.
    void TearDown() override { GameUI::RecordingSupported = true; }

    // Finds a control of the replay screen by its object name, looking at event triggers first and
    // buttons second, and returns null when neither has it. The true argument includes inactive
    // objects, so a hidden record button can still be found and checked.
    Object* Find(const char* name) const {
        for (auto* trigger : game->ReplayScreen->GetObject().GetComponentsInChildren<runtime::ui::EventTrigger>(true))
            if (trigger->GetObject().Name() == name) return &trigger->GetObject();
        for (auto* button : game->ReplayScreen->GetObject().GetComponentsInChildren<runtime::ui::Button>(true))
            if (button->GetObject().Name() == name) return &button->GetObject();
        return nullptr;
    }

    // Holds the pointer down on the record button; false when this machine cannot record (no
    // encoder), which the press finds out and answers by hiding the button.
    bool PressRecord() {
        Input::InjectPointer(match_tests::ScreenCentre(*Find("RecordButton")));
        Input::InjectPointerButton(0, true);
        match.App.Frames(2, FrameTime);
        // On true the pointer is still held down and the clip is running, so the caller has to end
        // both.
        if (GameUI::RecordingSupported) return true;
        EXPECT_FALSE(Find("RecordButton")->ActiveSelf());
        return false;
    }

    match_tests::LiveMatch match;
    // Both pointers refer to objects of the loaded scene. A test that loads the scene again must
    // fetch them anew before using them or Find.
    GameUI* game = nullptr;
    ReplayManager* manager = nullptr;
};

TEST_F(ReplayScreen, OpensAboveTheMatchWithItsScrubAreaHandedToThePlayback) {
    EXPECT_TRUE(game->ReplayScreen->GetObject().ActiveInHierarchy());
    EXPECT_FALSE(game->EndMenu->ActiveSelf());
    Object* zone = Find("ReplayControlZone");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(manager->ReplayControlZone.Get(), zone->GetComponent<runtime::ui::EventTrigger>());
    EXPECT_TRUE(Find("RecordButton")->ActiveSelf());
    EXPECT_GT(manager->ActiveReplay.FrameCount(), 100u) << "the whole round was recorded";
}

struct DragCase {
    const char* name;
    bool finger;           // a touch, else the mouse
    float framesPerPixel;  // fingers move a frame per pixel, the mouse through its axis
};

// Sends the same gesture through one of two input paths, touch 1 or mouse button 0, so that one
// test body covers both. The touch keeps its id from Began to Ended, which makes it a single
// finger.
class Drag : public ReplayScreen, public ::testing::WithParamInterface<DragCase> {
protected:
    // Puts the finger down (or lifts it), or presses (releases) the mouse button, at `at`.
    void Hold(bool down, Vector2 at) {
        if (GetParam().finger)
            Input::InjectTouch(1, down ? TouchPhase::Began : TouchPhase::Ended, at);
        else
            Input::InjectPointerButton(0, down);
        match.App.Frames(1, FrameTime);
    }
    // Moves the held pointer `px` to the side over `frames` rendered frames.
    void Move(Vector2& at, float px, int frames) {
        for (int i = 0; i < frames; ++i) {
            // Each frame adds an equal share of px. The position is passed by reference, so the
            // next move or the release goes on from where this one ended.
            at.x += px / static_cast<float>(frames);
            if (GetParam().finger)
                Input::InjectTouch(1, TouchPhase::Moved, at);
            else
                Input::InjectPointer(at);
            match.App.Frames(1, FrameTime);
        }
    }
};

TEST_P(Drag, AcrossTheScreenMovesThePlaybackForwardAndBack) {
    const DragCase& c = GetParam();
    Vector2 at{500, 540};  // open screen between the controls
    Input::InjectPointer(at);  // the mouse is there before it presses
    match.App.Frames(3, FrameTime);
    Hold(true, at);
    ASSERT_TRUE(manager->Scrubbing());
    match.App.Frames(2, FrameTime);
    // The frame is read two frames after the press, once the hold has taken effect, and compared
    // again after five more.
    const float held = manager->PlaybackFrame;
    match.App.Frames(5, FrameTime);
    EXPECT_NEAR(manager->PlaybackFrame, held, 0.01f) << "a finger that rests holds the playback";
    EXPECT_EQ(runtime::Time::TimeScale(), 0) << "and the effects with it";

    // A finger at 1 frame per pixel needs 60 px, which is 10 px in each of the 6 steps. The mouse
    // needs 60 divided by its axis sensitivity. The tolerance of 6 frames is less than one forward
    // step of 10, so a lost step fails the check. Going back half the distance should return 30
    // frames.
    const float forwardPx = 60 / c.framesPerPixel;  // 60 frames
    Move(at, forwardPx, 6);
    match.App.Frames(1, FrameTime);
    const float ahead = manager->PlaybackFrame;
    EXPECT_NEAR(ahead - held, 60, 6);
    Move(at, -forwardPx / 2, 6);
    match.App.Frames(1, FrameTime);
    EXPECT_NEAR(ahead - manager->PlaybackFrame, 30, 6);

    Hold(false, at);
    EXPECT_FALSE(manager->Scrubbing());
    const float released = manager->PlaybackFrame;
    match.App.Frames(10, FrameTime);
    EXPECT_GT(manager->PlaybackFrame, released) << "the playback runs on by itself";
}

// The mouse case takes its ratio from the input constant, so the length of the drag follows when
// the sensitivity is changed.
INSTANTIATE_TEST_SUITE_P(Pointer, Drag,
                         ::testing::Values(DragCase{"Mouse", false, Input::AxisSensitivity}, DragCase{"Finger", true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    bool backKey;  // the back key, else the Back button
};

// Runs the leaving test once through the Back button and once through the Escape key, as both must
// end in the same state.
class Leave : public ReplayScreen, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, ReturnsToTheEndMenuWithTheRoundAsItWas) {
    // Mid-drag, so that leaving must also end the scrub.
    Input::InjectPointer({500, 540});
    match.App.Frames(1, FrameTime);
    Input::InjectPointerButton(0, true);
    match.App.Frames(1, FrameTime);
    ASSERT_TRUE(manager->Scrubbing());
    if (GetParam().backKey) {
        // The key goes down while the mouse button is still held, so leaving itself has to stop
        // the scrub. The other branch must release first, because it needs the pointer for its
        // click.
        Input::InjectKeyDown(KeyCode::Escape);
        match.App.Frames(1, FrameTime);
        Input::InjectKeyUp(KeyCode::Escape);
        Input::InjectPointerButton(0, false);
        match.App.Frames(1, FrameTime);
    } else {
        Input::InjectPointerButton(0, false);
        match.App.Frames(1, FrameTime);
        match_tests::ClickOn(match.App, *Find("Back"));
    }
    EXPECT_FALSE(game->InReplay());
    EXPECT_FALSE(game->ReplayScreen->GetObject().ActiveSelf());
    EXPECT_TRUE(game->EndMenu->ActiveSelf());
    EXPECT_EQ(game->BigText->GetText(), "Blue wins!");
    EXPECT_FALSE(manager->Scrubbing());
    // The fall in the set-up gave Blue one win. Watching the round must neither count that fall
    // again nor reopen the round.
    EXPECT_TRUE(GameUI::RoundEnded);
    EXPECT_EQ(GameUI::Wins.at("Blue"), 1);
    EXPECT_TRUE(game->PauseButtons.front()->GetObject().ActiveSelf());
    const float behind = manager->PlaybackFrame;
    match.App.Frames(10, FrameTime);
    // Only movement is checked here, in whichever direction the playback runs.
    EXPECT_NE(manager->PlaybackFrame, behind) << "the replay goes on behind the end menu";

    match_tests::ClickOn(match.App, game->ContinueButton->GetObject());  // the end menu works again
    // Continue starts the rewind, which shows that the end menu receives clicks again after the
    // overlay has closed.
    EXPECT_TRUE(manager->Reversing());
}

INSTANTIATE_TEST_SUITE_P(Way, Leave, ::testing::Values(LeaveCase{"BackButton", false}, LeaveCase{"BackKey", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayScreen, HoldingTheRecordButtonRecordsWithTheOverlayOutOfTheClip) {
    if (!PressRecord()) GTEST_SKIP() << "screen recording is not available here";
    // The overlay is made transparent and not deactivated, since the button must still receive the
    // release that ends the clip.
    EXPECT_FLOAT_EQ(game->ReplayScreen->Alpha, 0);
    match.App.Frames(5, FrameTime);
    EXPECT_FALSE(manager->Scrubbing()) << "the press went to the button, not the scrub area";
    Input::InjectPointerButton(0, false);
    match.App.Frames(1, FrameTime);
    EXPECT_FLOAT_EQ(game->ReplayScreen->Alpha, 1);
    // StopRecording throws when no clip is running, so the exception proves that the clip had
    // already ended.
    EXPECT_THROW(AndroidUtils::Instance->StopRecording(), std::exception) << "the release stopped the clip";
}

TEST_F(ReplayScreen, LeavingWhileRecordingEndsTheClip) {
    if (!PressRecord()) GTEST_SKIP() << "screen recording is not available here";
    // The back key hides the screen while the record button is held. The button will miss its
    // release, so leaving has to stop the clip and bring the alpha back to 1, or the overlay would
    // stay invisible when the replay is opened again.
    Input::InjectKeyDown(KeyCode::Escape);
    match.App.Frames(1, FrameTime);
    Input::InjectKeyUp(KeyCode::Escape);
    Input::InjectPointerButton(0, false);  // over a hidden button: it never hears of it
    match.App.Frames(1, FrameTime);
    EXPECT_FALSE(game->InReplay());
    EXPECT_THROW(AndroidUtils::Instance->StopRecording(), std::exception) << "the clip was stopped";
    match_tests::ClickOn(match.App, game->ReplayButton->GetObject());
    EXPECT_FLOAT_EQ(game->ReplayScreen->Alpha, 1) << "the overlay is seen again";
}

TEST_F(ReplayScreen, WithoutRecordingTheButtonGoesButScrubbingAndBackStay) {
    // The flag is cleared while the screen is open, so the button has to go within one frame. The
    // second visit then covers opening with the flag already cleared.
    GameUI::RecordingSupported = false;  // as after a failed start
    match.App.Frames(1, FrameTime);
    EXPECT_FALSE(Find("RecordButton")->ActiveSelf());
    match_tests::ClickOn(match.App, *Find("Back"));
    match_tests::ClickOn(match.App, game->ReplayButton->GetObject());
    ASSERT_TRUE(game->InReplay());
    EXPECT_TRUE(game->ReplayScreen->GetObject().ActiveSelf()) << "the overlay opens without recording too";
    EXPECT_FALSE(Find("RecordButton")->ActiveSelf());
    EXPECT_TRUE(Find("Back")->ActiveSelf());
    EXPECT_TRUE(Find("ReplayControlZone")->ActiveSelf());
}

TEST_F(ReplayScreen, SaveReplayWritesTheRoundOnceAndSaysWhere) {
    // The save button belongs to the end menu, which is active only after the replay has been
    // left, and the search below skips inactive objects.
    match_tests::ClickOn(match.App, *Find("Back"));
    Object* save = nullptr;
    for (auto* button : game->EndMenu->GetComponentsInChildren<runtime::ui::Button>())
        if (button->GetObject().Name() == "SaveReplay") save = &button->GetObject();
    ASSERT_NE(save, nullptr);
    match_tests::ClickOn(match.App, *save);
    const std::filesystem::path folder = Assets::Scripts::ReplayFile::DefaultFolder();
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    std::vector<std::filesystem::path> files(std::filesystem::directory_iterator(folder), {});
    // The count of one relies on the folder holding no replays when the test begins.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".rsreplay");
    EXPECT_EQ(Assets::Scripts::ReplayFile::Load(files[0]).FrameCount(), manager->ActiveReplay.FrameCount());
    // A second press names the same file instead of writing another.
    EXPECT_EQ(Assets::Scripts::SaveReplayButton::OnClick(),
              std::string(Assets::Scripts::SaveReplayButton::SavedMessage) + files[0].string());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
}

TEST_F(ReplayScreen, AnOpenedReplayIsWatchedOnTheScreenAndItsFallsDecideNothing) {
    const std::size_t frames = manager->ActiveReplay.FrameCount();
    // Copied before the scene is loaded again, because the manager that holds the replay goes away
    // with the old scene. From here on the test uses ReplayManager::Instance instead of the
    // fixture's pointer.
    const Assets::Scripts::Replay recorded = manager->ActiveReplay;
    // Wins outlive a scene load and the set-up has already given Blue one, so they are cleared for
    // the final check to speak only of the watched replay.
    GameUI::Wins.clear();
    runtime::SceneManager::LoadScene("Game");
    match.App.Frames(1, FrameTime);  // the round just played is gone
    Assets::Scripts::ReplayOpener::Create(recorded);
    GameUI* watching = match.WaitForRound();
    ASSERT_NE(watching, nullptr);
    // The opener may need some frames after the round is ready. The loop gives it up to ten, and
    // the assertion below fails if that was not enough.
    for (int i = 0; i < 10 && !watching->InReplay(); ++i) match.App.Frames(1, FrameTime);
    ASSERT_TRUE(watching->InReplay());
    EXPECT_EQ(ReplayManager::Instance->ActiveReplay.FrameCount(), frames);
    EXPECT_TRUE(watching->ReplayScreen->GetObject().ActiveSelf());
    EXPECT_FALSE(watching->TwoPlayerControls->ActiveSelf());
    match.Fighter("Blue")->Locomotion->Fail(Assets::Scripts::FallCause::Boundary);  // as the recorded bodies sink
    // At normal speed 1.5 s covers the 0.2 s decision delay and the 1 s wait for the end menu, so
    // a fall that counted would have shown by now.
    match_tests::RunRealSeconds(match.App, 1.5, FrameTime);
    EXPECT_FALSE(GameUI::WinnerDetermined);
    EXPECT_TRUE(GameUI::Wins.empty());
    EXPECT_FALSE(watching->EndMenu->ActiveSelf());
    // Find searches under the fixture's game, so it must point to the new interface before Back is
    // looked up.
    game = watching;
    match_tests::ClickOn(match.App, *Find("Back"));
    EXPECT_TRUE(watching->EndMenu->ActiveSelf()) << "next round and menu are a press away";
}

}  // namespace
