/*
 * Checks that a pointer position in screen pixels reaches the right button on canvases standing in
 * the 3D world. The fixture sets up one camera and a 1920 by 1080 scene, and each test adds
 * canvases and buttons that count their clicks. Most tests drive the pointer through the scene
 * helper, while one goes through the input layer and an EventSystem.
 */
#include "fixtures/UiScene.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"

#include <gtest/gtest.h>

using namespace runtime;
using namespace runtime::ui;

namespace {

// A camera 10 m behind the origin looking along +z, and world canvases (0.01 m per unit) facing it.
class WorldCanvasRouting : public ::testing::Test {
protected:
    WorldCanvasRouting() {
        Object& eye = Object::Create("eye");
        eye.GetTransform().SetPosition({0, 0, -10});
        eye.AddComponent<render::Camera>();
    }
    // 800 by 600 units at 0.01 make a screen of 8 by 6 m; a larger z puts it further from the
    // camera.
    Canvas& Screen(const char* name, float z) {
        Object& o = Object::Create(name);
        o.AddComponent<RectTransform>().SizeDelta = {800, 600};
        o.GetTransform().SetPosition({0, 0, z});
        o.GetTransform().SetLocalScale(Vector3(0.01f));
        auto& canvas = o.AddComponent<Canvas>();
        canvas.Mode = RenderMode::WorldSpace;
        return canvas;
    }
    // Both anchors are the same point, so the button stays 200 by 100 units around it.
    int& ButtonOn(Canvas& canvas, Vector2 anchor) {
        Object& o = ui.Element("button", &canvas.GetObject(), anchor, anchor, {-100, -50}, {100, 50});
        o.AddComponent<Image>();
        // The counter lives on the heap, so the returned reference and the one the handler
        // captures hold when the vector grows.
        auto& clicks = _clicks.emplace_back(std::make_unique<int>(0));
        o.AddComponent<Button>().OnClick.Add([&n = *clicks] { ++n; });
        return *clicks;
    }
    const Vector2 centre{960, 540};
    fixtures::UiScene ui{1920, 1080};

private:
    std::vector<std::unique_ptr<int>> _clicks;
};

TEST_F(WorldCanvasRouting, TheCameraRayFindsTheButtonItsPixelsShow) {
    Canvas& menu = Screen("menu", 0);
    int& middle = ButtonOn(menu, {0.5f, 0.5f});
    int& right = ButtonOn(menu, {0.8f, 0.5f});
    ui.Click(centre);
    EXPECT_EQ(middle, 1);
    // Where the camera draws the right-hand button's centre, the pointer finds it.
    auto& camera = *Object::FindObjectOfType<render::Camera>();
    // Anchor 0.8 lies 0.3 of 800, or 240 units, right of the centre: 2.4 m in the world.
    const Vector3 world = menu.GetTransform().TransformPoint({240, 0, 0});
    const Vector3 screen = camera.WorldToScreenPoint(world);
    ui.Click({screen.x, screen.y});
    EXPECT_EQ(right, 1);
    EXPECT_EQ(middle, 1);
}

TEST_F(WorldCanvasRouting, TheNearerScreenWinsAndAScreenOverlayBeatsBoth) {
    // From the camera at z = -10, this one is 12 m away and the near one 8 m.
    int& far = ButtonOn(Screen("far", 2), {0.5f, 0.5f});
    int& near = ButtonOn(Screen("near", -2), {0.5f, 0.5f});
    ui.Click(centre);
    EXPECT_EQ(near, 1);
    EXPECT_EQ(far, 0);
    Object& overlay = ui.Box("overlay", nullptr, centre, {100, 100});
    // The overlay has an image but no button, and still keeps the click from the screens behind
    // it.
    overlay.AddComponent<Image>();
    ui.Click(centre);
    EXPECT_EQ(near, 1);
}

TEST_F(WorldCanvasRouting, TheEventSystemFeedsTheMouseFromTheInputLayer) {
    int& clicks = ButtonOn(Screen("menu", 0), {0.5f, 0.5f});
    Object::Create("events").AddComponent<EventSystem>();
    input::Input::InjectPointer(centre);
    // Press and release each get a frame of their own.
    input::Input::InjectPointerButton(0, true);
    ui.App().Frames(1);
    input::Input::InjectPointerButton(0, false);
    ui.App().Frames(1);
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST_F(WorldCanvasRouting, AScreenThatMovesUnderAStillPointerIsCastAgain) {
    Canvas& menu = Screen("menu", 0);
    ButtonOn(menu, {0.5f, 0.5f});
    ui.Mouse(centre, false);
    // Without a hover to begin with, the null check after the move would prove nothing.
    ASSERT_NE(ui.Router().Hovered(0), nullptr);
    // The button is 2 m wide, so it now spans x from 5 to 7 m, clear of the ray through the
    // centre.
    menu.GetTransform().SetPosition({6, 0, 0});  // flown out of the way
    ui.Mouse(centre, false);
    EXPECT_EQ(ui.Router().Hovered(0), nullptr);
    // Read after the move has been handled, so only a further cast could raise it.
    const long cast = ui.Router().RaycastCount();
    ui.Mouse(centre, false);
    EXPECT_EQ(ui.Router().RaycastCount(), cast) << "nothing moved since";
}

}  // namespace
