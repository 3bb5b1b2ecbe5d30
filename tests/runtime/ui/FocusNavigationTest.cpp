// Keyboard and controller focus on a small canvas: a column of two buttons and a slider with a
// toggle beside it, all in one scope, and a modal dialog that can be opened over them.
#include "fixtures/UiScene.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Toggle.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;
using input::GamepadButton;
using input::Input;
using input::KeyCode;

namespace {

// Holds one scene per test: four controls under a scope that fills the canvas, an EventSystem, and
// one frame already run. Canvas y grows upwards, so play (800) is above quit (650), which is above
// volume (500), and fullscreen is level with the slider. The expected arrow moves follow from
// these centres, so moving a control can change them.
class FocusNavigation : public ::testing::Test {
protected:
    // The order of the Control calls is also the Tab order the tests expect: play, quit, volume,
    // fullscreen. The frame at the end lets the scope give play the focus before a test body
    // starts.
    FocusNavigation() {
        Object& panel = ui.Element("panel", nullptr, {0, 0}, {1, 1});
        scope = &panel.AddComponent<FocusScope>();
        play = &Control<Button>(panel, "play", {960, 800});
        quit = &Control<Button>(panel, "quit", {960, 650});
        volume = &Control<Slider>(panel, "volume", {960, 500});
        volume->SetRange(0, 1);
        fullscreen = &Control<Toggle>(panel, "fullscreen", {1400, 500});
        play->OnClick.Add([this] { ++plays; });
        events = &Object::Create("events").AddComponent<EventSystem>();
        Frame();
    }

    template <class C> C& Control(Object& parent, const char* name, Vector2 centre) {
        Object& o = ui.Box(name, &parent, centre, {300, 100});
        auto& control = o.AddComponent<C>();
        control.TargetGraphic = &o.AddComponent<Image>();
        return control;
    }
    void Frame() { ui.App().Frames(1); }
    // Press and release both go in before the frame, so a tap shorter than a frame must still
    // count. The tests report pad 0 as connected before they call this.
    void Pad(GamepadButton button) {
        Input::InjectGamepadButton(0, button, true);
        Input::InjectGamepadButton(0, button, false);
        Frame();
    }
    Selectable* Focused() const { return events->Focus().Selected(); }

    fixtures::UiScene ui;
    FocusScope* scope = nullptr;
    Button* play = nullptr;
    Button* quit = nullptr;
    Slider* volume = nullptr;
    Toggle* fullscreen = nullptr;
    EventSystem* events = nullptr;
    int plays = 0;
};

TEST_F(FocusNavigation, ArrowsGoToTheNearestControlThatWayAndTabGoesInDrawingOrder) {
    EXPECT_EQ(Focused(), play) << "a scope opens on its first control";
    ui.Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), play) << "nothing above: the focus stays";
    ui.Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), quit);
    ui.Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), volume);
    ui.Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), fullscreen);
    ui.Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), play) << "Tab wraps round";
    // Shift stays down across the tap, so Tab steps backwards, and from the first control that
    // wraps to the last. It is let go before the next arrow key.
    Input::InjectKeyDown(KeyCode::LeftShift);
    ui.Tap(KeyCode::Tab);
    EXPECT_EQ(Focused(), fullscreen);
    Input::InjectKeyUp(KeyCode::LeftShift);
    // From (1400, 500) quit is 440 left and 150 up, while play is 440 left and 300 up, so quit is
    // nearer.
    ui.Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), quit) << "up from the toggle: the nearest control above";
}

TEST_F(FocusNavigation, SubmitKeysActivateAndASliderTakesLeftAndRight) {
    ui.Tap(KeyCode::Return);
    ui.Tap(KeyCode::Space);
    Input::InjectGamepadConnected(0, true);
    Pad(GamepadButton::A);
    EXPECT_EQ(plays, 3);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "the key the focus took is not the game's";

    events->Focus().Select(volume);
    ui.Tap(KeyCode::RightArrow);
    ui.Tap(KeyCode::RightArrow);
    // The slider runs from 0 to 1 and starts at 0, so two presses leave it two steps up.
    EXPECT_FLOAT_EQ(volume->Value(), 2 * volume->KeyStep());
    EXPECT_EQ(Focused(), volume) << "left and right belong to the slider";
    ui.Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), volume) << "nothing below it";
    // Right would change the slider's value, so Tab is the way to the toggle beside it.
    ui.Tap(KeyCode::Tab);
    Pad(GamepadButton::A);
    EXPECT_TRUE(fullscreen->IsOn());
}

TEST_F(FocusNavigation, TheDpadMovesTheFocusAndBTapsTheGamesBackKey) {
    Input::InjectGamepadConnected(0, true);
    Pad(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), quit);
    Pad(GamepadButton::B);
    // Read right after the frame that saw B: the press arrives as Escape, and the pad button
    // itself does not read as down, so a game polling both reacts once.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape)) << "outside a dialog the back key is the game's";
    EXPECT_FALSE(Input::GetGamepadButtonDown(0, GamepadButton::B));
}

TEST_F(FocusNavigation, AModalDialogTakesEveryKeyAndItsCancelAnswersTheBackKey) {
    Object& dialog = ui.Element("dialog", nullptr, {0, 0}, {1, 1});
    auto& modal = dialog.AddComponent<FocusScope>();
    modal.Modal = true;
    Button& close = Control<Button>(dialog, "close", {960, 300});
    modal.CancelButton = &close;
    close.OnClick.Add([&dialog] { dialog.SetActive(false); });
    Frame();
    EXPECT_EQ(Focused(), &close);

    // D goes down here and is not released in this test, which is what the last check needs.
    Input::InjectKeyDown(KeyCode::D);  // a fighter's key
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "the dialog holds every key";
    ui.Tap(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "the back key went to the dialog";
    EXPECT_FALSE(dialog.ActiveSelf());
    Frame();
    EXPECT_EQ(Focused(), play) << "closed: the focus is back where it was";
    EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "a key held through the dialog stays taken until let go";
}

TEST_F(FocusNavigation, TheRingShowsForKeysAndHidesForThePointerWhichFocusesWhatItPresses) {
    // Counted while play shows its ring, so the ring's quads are included and the later count must
    // be smaller.
    const std::size_t plain = ui.Root().BuildQuads().size();
    EXPECT_TRUE(play->ShowsFocusRing());
    Input::InjectPointer({200, 200});
    Frame();
    EXPECT_TRUE(play->ShowsFocusRing()) << "a mouse moving by (or a window moving under it) changes nothing";
    // No control covers (200, 200), so this press hides the ring but leaves the focus on play.
    Input::InjectPointerButton(0, true);
    Input::InjectPointerButton(0, false);
    Frame();
    EXPECT_FALSE(play->ShowsFocusRing()) << "the pointer in use: no ring";
    EXPECT_TRUE(play->Focused());
    EXPECT_LT(ui.Root().BuildQuads().size(), plain) << "the ring's quads went with it";
    Input::InjectPointer({960, 650});
    Input::InjectPointerButton(0, true);
    Input::InjectPointerButton(0, false);
    Frame();
    EXPECT_EQ(Focused(), quit);
    ui.Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), play);
    EXPECT_TRUE(play->ShowsFocusRing());
}

TEST_F(FocusNavigation, AControlBuiltAnewInThePlaceOfTheFocusedOneTakesTheFocus) {
    ui.Tap(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), quit);
    Object& panel = scope->GetObject();
    quit->GetObject().SetActive(false);  // a list rebuilt from scratch, as the network list is
    Object::Destroy(&quit->GetObject());
    // It has the same centre as the old quit and is there before the frame runs, so the focus
    // finds it in the old place instead of falling back to play.
    Button& again = Control<Button>(panel, "quit again", {960, 650});
    Frame();
    EXPECT_EQ(Focused(), &again);
    again.GetObject().SetActive(false);
    Frame();
    EXPECT_EQ(Focused(), play) << "nothing in its place: the scope's first control";
}

TEST_F(FocusNavigation, ACaptureTakesTheNextKeyAndEscapeBacksOut) {
    std::vector<std::optional<KeyCode>> answers;
    // A capture ends with one key, so the helper is called again before the second tap. The
    // callback gets the key, or nullopt when Escape cancels. It writes to answers by reference, so
    // answers must outlive the capture.
    const auto capture = [&] { events->Focus().CaptureKey([&](std::optional<KeyCode> key) { answers.push_back(key); }); };
    capture();
    ui.Tap(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), play) << "the key went to the capture, not the focus";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::DownArrow));
    capture();
    ui.Tap(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(answers, (std::vector<std::optional<KeyCode>>{KeyCode::DownArrow, std::nullopt}));
    EXPECT_FALSE(events->Focus().Capturing());
}

}  // namespace
