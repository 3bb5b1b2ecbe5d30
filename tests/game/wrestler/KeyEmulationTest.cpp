/*
 * Tests on-screen buttons that stand in for keys. Pointer events change a button's pressed state,
 * the emulation turns that into key marks as frames run, and the tests read those marks through
 * static queries. The marks are shared by all buttons, so the tests also cover two buttons on one
 * key, a real key held at the same time, and the scene going away.
 */
#include "fixtures/HeadlessApp.h"
#include "game/wrestler/KeyEmulation.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

using runtime::input::Input;
using runtime::input::KeyCode;

namespace {

constexpr KeyCode Attack = KeyCode::S;
constexpr KeyCode Forward = KeyCode::D;

// One KeyEmulation with an attack button and a forward button.
class Emulation : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    runtime::Object& root = runtime::Object::Create("Controls");
    KeyEmulation& emulation = root.AddComponent<KeyEmulation>();
    // Button appends to the emulation's list, so the emulation has to be declared above these two.
    KeyEmulator& first = Button("first", Attack);
    KeyEmulator& second = Button("second", Forward);

    // The order of registration counts: the test with two buttons on one key relies on the second
    // being handled after the first.
    KeyEmulator& Button(const char* name, KeyCode key) {
        auto& b = runtime::Object::Create(name, &root.GetTransform()).AddComponent<KeyEmulator>();
        b.emulatedKeys = {key};
        emulation.emulators.emplace_back(&b);
        return b;
    }
    // Key state as a reader in the next frame's update sees it.
    struct Seen { bool down, held, up; };
    // Runs a frame before reading, so each call uses up one frame of a mark's life.
    Seen Next() {
        app.Frames(1);
        return {KeyEmulation::GetKeyDown(Attack), KeyEmulation::GetKey(Attack), KeyEmulation::GetKeyUp(Attack)};
    }
};

TEST_F(Emulation, PressIsSeenDownForOneFrameThenHeldThenUpForOneFrame) {
    first.OnPointerEnter();
    app.Frames(1);  // the late update marks the key at the end of the press's frame
    EXPECT_TRUE(KeyEmulation::GetKeyDown(Attack));
    EXPECT_TRUE(KeyEmulation::GetKey(Attack));
    const Seen held = Next();
    EXPECT_FALSE(held.down);
    EXPECT_TRUE(held.held);
    first.OnPointerExit();
    const Seen released = Next();
    EXPECT_TRUE(released.up);
    EXPECT_FALSE(released.held);
    EXPECT_FALSE(Next().up);
}

TEST_F(Emulation, ClickButtonsIgnoreEnterAndExit) {
    // The default type reacts to enter and exit, as the other tests use it; this one must react to
    // down and up alone.
    first.triggerType = KeyEmulator::TriggerType::OnClick;
    first.OnPointerEnter();
    EXPECT_FALSE(first.pressed);
    first.OnPointerDown();
    EXPECT_TRUE(first.pressed);
    first.OnPointerExit();
    EXPECT_TRUE(first.pressed);
    first.OnPointerUp();
    EXPECT_FALSE(first.pressed);
}

TEST_F(Emulation, TwoButtonsOnOneKey) {
    second.emulatedKeys = {Attack};
    first.OnPointerEnter();
    app.Frames(1);
    EXPECT_FALSE(KeyEmulation::GetKeyDown(Attack)) << "the later button cleared the mark in the same pass";
    EXPECT_TRUE(KeyEmulation::GetKey(Attack));
    second.OnPointerEnter();
    app.Frames(1);
    // The second button was pressed while the first already held the key, so it never took the key
    // and its exit changes nothing.
    second.OnPointerExit();
    app.Frames(1);
    EXPECT_TRUE(KeyEmulation::GetKey(Attack)) << "only the button that took the key releases it";
    first.OnPointerExit();
    app.Frames(1);
    EXPECT_FALSE(KeyEmulation::GetKey(Attack));
}

TEST_F(Emulation, DeviceKeyHeldBlocksTheButtonUntilReleased) {
    Input::InjectKeyDown(Attack);
    app.Frames(1);
    first.OnPointerEnter();
    app.Frames(1);
    // The button is pressed, but the device already holds the key, so no emulated key is recorded.
    EXPECT_TRUE(KeyEmulation::keys.empty());
    // The pointer is still on the button, so the emulation takes the key over now, starting with a
    // down mark.
    Input::InjectKeyUp(Attack);
    app.Frames(1);
    EXPECT_TRUE(KeyEmulation::keysDown.contains(Attack)) << "a fresh down mark once the device lets go";
}

TEST_F(Emulation, EmulatedKeysDieWithTheirScene) {
    first.OnPointerEnter();
    app.Frames(1);
    // The key containers are static and would outlive the scene, leaving the key held for whatever
    // runs next.
    runtime::Object::Destroy(&root);
    app.Frames(1);
    EXPECT_FALSE(KeyEmulation::GetKey(Attack));
    EXPECT_TRUE(KeyEmulation::keysDown.empty());
}

}  // namespace
