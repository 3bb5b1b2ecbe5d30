// The dragger grabs what is under the pointer and springs it toward the pointer ray.
#include "fixtures/HeadlessApp.h"
#include "game/devtools/DragRigidbody.h"
#include "game/frame/Clock.h"
#include "runtime/core/Object.h"
#include "runtime/input/Input.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Camera.h"

#include <gtest/gtest.h>

using Ragdolls::Engine::Clock;
using Ragdolls::Testing::DragRigidbody;
using runtime::Object;
using runtime::Vector3;
using runtime::input::Input;

namespace {

constexpr float h = 0.01f;

// A camera at the origin looking along +z, with the dragger, and a floating 0.5 m box of 10 kg
// 5 m in front of it.
class Dragging : public ::testing::Test {
protected:
    fixtures::HeadlessApp app;
    runtime::render::Camera* camera = nullptr;
    DragRigidbody* drag = nullptr;
    runtime::physics::RigidBody* box = nullptr;

    // The dragger shares the camera's object. OnAwake is called by hand here, before a frame has
    // run.
    void SetUp() override {
        Object& view = Object::Create("Camera");
        camera = &view.AddComponent<runtime::render::Camera>();
        drag = &view.AddComponent<DragRigidbody>();
        drag->OnAwake();
        box = &Floating("Box", {0, 0, 5});
    }
    static runtime::physics::RigidBody& Floating(const char* name, Vector3 at) {
        Object& o = Object::Create(name);
        o.GetTransform().SetPosition(at);
        o.AddComponent<runtime::physics::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        auto& body = o.AddComponent<runtime::physics::RigidBody>();
        body.SetMass(10);
        // Without gravity the box hangs still until it is grabbed, so a change in its motion comes
        // from the dragger.
        body.SetUseGravity(false);
        return body;
    }
    // Drops the depth, so every point on one ray from the camera gives the same screen position.
    // Tests aim by naming a world point and need not care how far away it is.
    runtime::Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void PointAt(Vector3 world) { Input::InjectPointer(ScreenOf(world)); }
    void Button(bool down) { Input::InjectPointerButton(0, down); }
};

TEST_F(Dragging, PullsTheGrabbedBodyTowardThePointerRay) {
    // Sets up the clock so that the frames below also step the physics. The spring test leaves
    // this out and makes its one step itself.
    Clock::Init(300);
    app.Frames(1, h);
    PointAt({0, 0, 5});
    Button(true);
    app.Frames(1, h);
    ASSERT_EQ(drag->Body.Get(), box);
    // The box is 0.5 m wide and centred at z = 5, so the ray meets it at 5 - 0.25 = 4.75 m.
    EXPECT_NEAR(drag->Distance, 4.75f, 0.05f) << "to the box's near face";

    // This point is about 4.88 m from the camera, but the pin is held at 4.75 m along the ray, so
    // its target is near (0.97, 0.49, 4.62). The tolerances below leave room for that difference.
    PointAt({1, 0.5f, 4.75f});
    app.Frames(100, h);
    const Vector3 p = box->Position();
    EXPECT_NEAR(p.x, 1.0f, 0.25f);
    EXPECT_NEAR(p.y, 0.5f, 0.25f);
    EXPECT_NEAR(glm::length(drag->Pin()), 4.75f, 0.2f) << "the pin stays at the grab distance";
    EXPECT_LT(glm::length(drag->TargetPosition() - drag->Pin()), 0.25f);

    Button(false);
    app.Frames(1, h);
    EXPECT_FALSE(drag->Body);
    // A body still held would have its velocity halved at each physics step, so 2 m/s lasting
    // through ten frames proves the release.
    box->SetVelocity({2, 0, 0});
    app.Frames(10, h);
    EXPECT_NEAR(box->Velocity().x, 2.0f, 0.05f) << "released: no more pull or halving";
}

TEST_F(Dragging, GrabsOnlyBodies) {
    Object& wall = Object::Create("Wall");
    wall.GetTransform().SetPosition({-2, 0, 5});
    wall.AddComponent<runtime::physics::BoxCollider>().SetSize({1, 1, 1});
    Clock::Init(300);
    app.Frames(1, h);
    for (Vector3 aim : {Vector3(2, 0, 5), Vector3(-2, 0, 5)}) {  // empty space, then a static collider
        PointAt(aim);
        Button(true);
        app.Frames(1, h);
        EXPECT_FALSE(drag->Body) << aim.x;
        Button(false);
        app.Frames(1, h);
    }
}

// The pin is the box's centre at z = 5 and the target lies at 5.1 on the ray, a gap of 0.1 m. At
// 10000 N per metre that is the 1000 N used below.
TEST_F(Dragging, SpringGivesStrengthTimesAThousandPerMetre) {
    // No clock: one physics step by hand, with the pin 0.1 m short of its target.
    Input::InjectPointer(ScreenOf({0, 0, 5}));
    // Lets the injected pointer position arrive before the grab is set up by hand. The button
    // stays up, so the dragger does not grab the box by itself.
    app.Frames(1, h);
    drag->Body = box;
    drag->PinPoint = {0, 0, 0};
    drag->Distance = 5.1f;
    box->SetVelocity({0, 0, 4});
    Clock::SimulatePhysics(h);
    // Velocity halved to 2, then 1000 N on 10 kg for 0.01 s adds 1 m/s.
    EXPECT_NEAR(box->Velocity().z, 3.0f, 0.05f);
    EXPECT_NEAR(box->Velocity().x, 0.0f, 0.01f);
}

}  // namespace

namespace {

TEST_F(Dragging, EachFingerHoldsItsOwnBodyUntilItLifts) {
    using runtime::input::TouchPhase;
    Clock::Init(300);
    runtime::physics::RigidBody& other = Floating("Other", {-1.5f, 0, 5});
    app.Frames(1, h);
    // This finger takes no place in Bodies, so finger 2 holds entry 0 and finger 3 entry 1. From
    // here on a finger's number or order says nothing about its body's index, which the lifts
    // below rely on.
    Input::InjectTouch(1, TouchPhase::Began, ScreenOf({3, 2, 5}));  // open air: grabs nothing
    Input::InjectTouch(2, TouchPhase::Began, ScreenOf({0, 0, 5}));
    Input::InjectTouch(3, TouchPhase::Began, ScreenOf({-1.5f, 0, 5}));
    app.Frames(1, h);
    ASSERT_EQ(drag->Bodies.size(), 2u);
    EXPECT_EQ(drag->Bodies[0].Get(), box);
    EXPECT_EQ(drag->Bodies[1].Get(), &other);

    Input::InjectTouch(1, TouchPhase::Ended, ScreenOf({3, 2, 5}));
    app.Frames(1, h);
    ASSERT_EQ(drag->Bodies.size(), 2u) << "the finger that held nothing lets go of nothing";
    // The two fingers move in opposite directions, so swapped bodies would fail both height
    // checks.
    Input::InjectTouch(2, TouchPhase::Moved, ScreenOf({0, 1, 4.75f}));
    Input::InjectTouch(3, TouchPhase::Moved, ScreenOf({-1.5f, -1, 4.75f}));
    app.Frames(100, h);
    EXPECT_GT(box->Position().y, 0.6f) << "each body follows its own finger, up";
    EXPECT_LT(other.Position().y, -0.6f) << "and down";

    Input::InjectTouch(2, TouchPhase::Ended, ScreenOf({0, 1, 4.75f}));
    app.Frames(1, h);
    ASSERT_EQ(drag->Bodies.size(), 1u);
    // Removing the first entry moves the remaining body from index 1 to 0, and finger 3 must keep
    // its hold on it.
    EXPECT_EQ(drag->Bodies[0].Get(), &other);
}

}  // namespace
