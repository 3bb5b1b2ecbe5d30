/*
 * Tests keyboard, mouse, touch, wheel and consumption through Input's static interface. Injected
 * events are queued and take effect when the next frame runs, so a typical test injects, runs a
 * frame and then queries. Held state lasts across frames, while down, up, wheel and pointer events
 * belong to a single frame. Consuming is different: it changes the current answers at once and
 * keeps hiding an input until it has been let go. The fixture gives each of its tests a new
 * application, and a separate test checks that one application leaves nothing behind for the next.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

using namespace runtime::input;

namespace {

struct InputFrames : ::testing::Test {
    fixtures::HeadlessApp app;
    void Frame() { app.Frames(1); }
};

TEST_F(InputFrames, KeyDownAndUpLastExactlyOneFrame) {
    Input::InjectKeyDown(KeyCode::Space);
    EXPECT_FALSE(Input::GetKey(KeyCode::Space)) << "events wait for the next frame";
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::AnyKeyDown());
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    Input::InjectKeyUp(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputFrames, TapWithinOneFrameReportsBothDownAndUp) {
    // Both events fall into the same frame, so comparing the held state before and after it would
    // miss the tap; down and up have to be recorded as events.
    Input::InjectKeyDown(KeyCode::A);
    Input::InjectKeyUp(KeyCode::A);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

TEST_F(InputFrames, KeyRepeatDoesNotGoDownAgain) {
    Input::InjectKeyDown(KeyCode::LeftArrow);
    Frame();
    // A second key down without an up in between is what a held key sends when it repeats.
    Input::InjectKeyDown(KeyCode::LeftArrow);
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftArrow));
    EXPECT_EQ(Input::GetAxis("Horizontal"), -1.0f);
}

TEST_F(InputFrames, MouseActsAsFirstTouch) {
    // The position is sent before the button, so the touch begins at (100, 50) and the later move
    // to 130 gives a delta of 30.
    Input::InjectPointer({100, 50});
    Input::InjectPointerButton(0, true);
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Input::InjectPointer({130, 50});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).DeltaPosition, runtime::Vector2(30, 0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 30 * Input::AxisSensitivity);

    // A frame without pointer events turns the touch from Moved to Stationary and takes the mouse
    // axis back to 0.
    Frame();
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);

    Input::InjectPointerButton(0, false);
    Frame();
    // A finished touch stays listed for one frame so that its end can be seen, and is gone in the
    // next.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputFrames, FingersAreTrackedByIdAlongsideTheMouse) {
    // The fingers use ids 1 and 2, as id 0 is the one the mouse reports.
    Input::InjectTouch(1, TouchPhase::Began, {10, 10});
    Input::InjectTouch(2, TouchPhase::Began, {500, 10});
    Frame();
    ASSERT_EQ(Input::TouchCount(), 2);
    Input::InjectTouch(1, TouchPhase::Ended, {12, 10});
    Input::InjectTouch(2, TouchPhase::Moved, {520, 15});
    Frame();
    // The ended finger keeps index 0 during this frame. In the next one finger 2 moves up from
    // index 1 to 0, so a finger must be followed by its FingerId and not by its index.
    EXPECT_EQ(Input::GetTouch(0).Phase, TouchPhase::Ended);
    EXPECT_EQ(Input::GetTouch(1).Phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(1).Position, runtime::Vector2(520, 15));
    Frame();
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).FingerId, 2);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputFrames, ReleaseAllLiftsHeldKeysAndButtons) {
    Input::InjectKeyDown(KeyCode::D);
    Input::InjectPointerButton(1, true);
    Frame();
    Input::InjectReleaseAll();
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::D));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
}

TEST_F(InputFrames, PointerEventsOfAFrameKeepTheirOrder) {
    Input::InjectPointer({10, 10});
    Input::InjectPointerButton(0, true);
    Input::InjectPointerButton(0, false);
    Input::InjectTouch(2, TouchPhase::Began, {50, 60});
    Input::InjectPointer({40, 10});
    Frame();
    const auto events = Input::PointerEvents();
    ASSERT_EQ(events.size(), 5u);
    // Id and pressed state after each event: mouse move, press, release, finger 2 down, mouse
    // move. The finger stays between the mouse events instead of being grouped apart.
    const std::pair<int, bool> expected[] = {{0, false}, {0, true}, {0, false}, {2, true}, {0, false}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].Id, expected[i].first) << i;
        EXPECT_EQ(events[i].Down, expected[i].second) << i;
    }
    EXPECT_EQ(events[4].Position, runtime::Vector2(40, 10));
    // The mouse press was already released within the frame, and the frame still counts as
    // touched.
    EXPECT_TRUE(Input::TouchedThisFrame());
    Frame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_FALSE(Input::TouchedThisFrame());
}

TEST_F(InputFrames, AConsumedKeyReadsReleasedUntilItIsPressedAgain) {
    Input::InjectKeyDown(KeyCode::D);
    Frame();
    // Takes effect without a frame in between, so code that runs later in the same frame no longer
    // sees the press.
    Input::ConsumeKey(KeyCode::D);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::D));
    EXPECT_FALSE(Input::GetKey(KeyCode::D));
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::D)) << "still held, still taken";
    Input::InjectKeyUp(KeyCode::D);
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::D)) << "its release is taken too";
    // The release, though hidden, has ended the consumption, so this press is reported normally.
    Input::InjectKeyDown(KeyCode::D);
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
}

TEST_F(InputFrames, ConsumingEverythingCentresSticksUntilTheyReturn) {
    Input::InjectGamepadConnected(0, true);
    Input::InjectGamepadAxis(0, GamepadAxis::LeftX, 0.9f);
    Input::InjectGamepadButton(0, GamepadButton::A, true);
    Input::InjectKeyDown(KeyCode::Escape);
    Frame();
    // Takes the key, the button and the stick together; the stick reads 0 although it is still
    // pushed to 0.9.
    Input::ConsumeAll();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetGamepadButton(0, GamepadButton::A));
    EXPECT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), 0);
    // Both positions arrive within one frame, so no query ever sees 0.05. Passing near the centre
    // must still free the stick, which works only if queued axis events are handled one by one
    // rather than reduced to the last value.
    Input::InjectGamepadAxis(0, GamepadAxis::LeftX, 0.05f);
    Input::InjectGamepadAxis(0, GamepadAxis::LeftX, -0.8f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetGamepadAxis(0, GamepadAxis::LeftX), -0.8f) << "back through the middle: free again";
}

TEST_F(InputFrames, TheWheelIsAnAxisForOneFrame) {
    Input::InjectScroll(1);
    // Scroll steps within a frame add up: 1 + 0.5 = 1.5, before the sensitivity is applied.
    Input::InjectScroll(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 1.5f * Input::ScrollSensitivity);
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);
}

TEST(InputLifetime, NewApplicationStartsWithNothingHeld) {
    {
        // The inner scope ends the first application before the second begins. W is already held
        // by then and Q is still in the queue, so both kinds of leftover state are covered.
        fixtures::HeadlessApp first;
        Input::InjectKeyDown(KeyCode::W);
        first.Frames(1);
        Input::InjectKeyDown(KeyCode::Q);  // still queued when the application goes
    }
    fixtures::HeadlessApp second;
    // Without this frame a leftover Q would still be waiting in the queue, and the check would
    // pass for the wrong reason.
    second.Frames(1);
    EXPECT_FALSE(Input::GetKey(KeyCode::W));
    EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

// A misspelt axis name is reported by an exception instead of reading as a centred axis.
TEST(InputAxes, UnknownAxisThrows) { EXPECT_THROW(Input::GetAxis("Jump"), std::invalid_argument); }

TEST(KeyNames, RoundTripForNamedKeys) {
    for (KeyCode key : {KeyCode::A, KeyCode::Z, KeyCode::Alpha0, KeyCode::Alpha9, KeyCode::Escape, KeyCode::Space,
                        KeyCode::F11, KeyCode::LeftArrow, KeyCode::RightShift}) {
        // Checked first because None is also the answer for an unknown name, and a key without a
        // name must not slip through.
        EXPECT_NE(KeyName(key), "None") << int(key);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    EXPECT_EQ(KeyName(KeyCode::F11), "F11");
    EXPECT_EQ(KeyFromName("NoSuchKey"), KeyCode::None);
}

}  // namespace
