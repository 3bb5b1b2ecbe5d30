// The testing camera flies on keys and orbits its target by itself.
#include "fixtures/HeadlessApp.h"
#include "game/devtools/TestingCamera.h"
#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

using Ragdolls::Engine::Clock;
using Ragdolls::Testing::TestingCamera;
using runtime::Object;
using runtime::Vector3;
using runtime::input::Input;
using runtime::input::KeyCode;

namespace {

constexpr float h = 0.01f;

class Camera : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    TestingCamera* camera = nullptr;
    Object* target = nullptr;
    Object* marker = nullptr;

    void SetUp() override {
        Object& self = Object::Create("Camera");
        // Turned 90° about y: its forward is world +x, its right world −z.
        self.GetTransform().SetRotation(runtime::Euler({0, 90, 0}));
        target = &Object::Create("Target");
        target->GetTransform().SetPosition({0, 1, 0});
        marker = &Object::Create("Cursor");
        marker->SetActive(false);
        camera = &self.AddComponent<TestingCamera>();
        camera->Target = target;
        camera->cursor = marker;
        camera->Zoom = 4;
        Clock::Init(300);
        // Target, marker and zoom are set before this first frame, because the camera starts in
        // orbit and needs them as soon as it updates.
        app.Frames(1, h);
    }
    Vector3 Position() const { return camera->GetTransform().Position(); }
    // Sends the whole set of keys before a frame runs, so that combinations such as W with Shift
    // begin and end together.
    void Hold(const std::vector<KeyCode>& keys, bool down) {
        for (KeyCode k : keys) down ? Input::InjectKeyDown(k) : Input::InjectKeyUp(k);
    }
    void Press(KeyCode key) {
        Input::InjectKeyDown(key);
        app.Frames(1, h);
        Input::InjectKeyUp(key);
        app.Frames(1, h);
    }
};

struct FlightCase {
    const char* name;
    std::vector<KeyCode> keys;
    Vector3 expected;  // m moved in one second, world frame
};

// The camera starts in orbit, so O must come first. The few frames spent orbiting turn it by only
// about a tenth of a degree, which leaves forward close enough to world +x for the expected moves.
TEST_F(Camera, FreeFlightMovesFiveMetresPerSecondInItsOwnFrame) {
    Press(KeyCode::O);
    ASSERT_FALSE(camera->OrbitCamera);
    // One second of flight is 100 frames of 0.01 s at 5 m/s, or 5 m. D goes toward -z because the
    // camera is turned 90° about y, while Space and Control follow the vertical.
    const std::vector<FlightCase> cases = {
        {"W forward", {KeyCode::W}, {5, 0, 0}},
        {"S back", {KeyCode::S}, {-5, 0, 0}},
        {"D right", {KeyCode::D}, {0, 0, -5}},
        {"Space up", {KeyCode::Space}, {0, 5, 0}},
        {"Control down", {KeyCode::LeftControl}, {0, -5, 0}},
        {"W and S cancel", {KeyCode::W, KeyCode::S}, {0, 0, 0}},
        {"Shift doubles", {KeyCode::W, KeyCode::LeftShift}, {10, 0, 0}},
    };
    for (const FlightCase& c : cases) {
        const Vector3 start = Position();
        Hold(c.keys, true);
        app.Frames(100, h);
        Hold(c.keys, false);
        // Lets the releases reach the camera before the next case measures its start. One frame's
        // flight is 0.05 m, or 0.1 m with Shift, so the 0.15 m tolerance covers a frame more or
        // less.
        app.Frames(1, h);
        const Vector3 moved = Position() - start;
        EXPECT_LT(glm::length(moved - c.expected), 0.15f)
            << c.name << ": moved (" << moved.x << ", " << moved.y << ", " << moved.z << ")";
    }
}

TEST_F(Camera, OrbitKeepsItsDistanceAndTurnsFiveDegreesPerSecond) {
    app.Frames(1, h);
    const float yaw = camera->GetTransform().EulerAngles().y;
    app.Frames(200, h);
    EXPECT_NEAR(glm::length(Position() - target->GetTransform().Position()), 4.0f, 1e-3f);
    // 200 frames of 0.01 s at 5° per second make 10°. The yaw starts near 90°, far from the wrap
    // at 360°, so a plain difference is enough.
    EXPECT_NEAR(camera->GetTransform().EulerAngles().y - yaw, 10.0f, 0.2f);

    // The frames go on, but scaled time stands still. An orbit driven by real time would turn
    // another 2.5° in these 50 frames and fail.
    runtime::Time::SetTimeScale(0);
    const Vector3 still = Position();
    app.Frames(50, h);
    EXPECT_LT(glm::length(Position() - still), 1e-4f) << "a stopped game stops the orbit";
}

TEST_F(Camera, OShowsTheMarkerExactlyInFreeFlight) {
    Press(KeyCode::O);
    EXPECT_FALSE(camera->OrbitCamera);
    EXPECT_TRUE(marker->ActiveSelf());
    Press(KeyCode::O);
    EXPECT_TRUE(camera->OrbitCamera);
    EXPECT_FALSE(marker->ActiveSelf());
}

}  // namespace

namespace {

// The step is a share of the current zoom: 4 × (1 - 0.1) = 3.6. Two notches back add up before
// they are applied, 3.6 × (1 + 0.2) = 4.32, so this does not return to 4 and is not 3.6 × 1.1 ×
// 1.1 either.
TEST_F(Camera, TheWheelZoomsByAShareOfTheDistance) {
    Input::InjectScroll(1);  // one notch away from the user: closer by a tenth
    app.Frames(2, h);
    EXPECT_NEAR(camera->Zoom, 3.6f, 1e-3f);
    // Checks the camera's real distance as well, since Zoom could change without moving it.
    EXPECT_NEAR(glm::length(Position() - target->GetTransform().Position()), 3.6f, 1e-3f);
    Input::InjectScroll(-2);
    app.Frames(2, h);
    EXPECT_NEAR(camera->Zoom, 3.6f * 1.2f, 1e-3f) << "out again, in proportion to where it stood";
}

}  // namespace
