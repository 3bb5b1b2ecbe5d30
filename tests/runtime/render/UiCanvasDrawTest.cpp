// Canvases drawn through a real GL context: a world canvas into a camera's render texture, a
// screen canvas onto the window (read back from a screenshot). Skips without a display.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderTexture.h"
#include "runtime/render/WindowedApp.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Mask.h"
#include "runtime/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

using namespace runtime;
using namespace runtime::ui;

namespace {

// Adds a child image to the parent. Anchors are fractions of the parent's rectangle and offsets
// move the edges from there: anchors {0, 0} to {0.5, 1} with zero offsets give the left half.
Image& Fill(Object& parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin, Vector2 offsetMax, Color color) {
    Object& o = Object::Create("fill", &parent.GetTransform());
    o.AddComponent<RectTransform>().Place(anchorMin, anchorMax, offsetMin, offsetMax);
    auto& image = o.AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// The camera looks at the origin from ten units back along z and clears to opaque black, so a
// pixel that no canvas covers reads as zero in each colour channel.
class CanvasDraw : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a display the macro's GTEST_SKIP returns from SetUp at this point, so the camera
        // stays null and gtest does not run the test body.
        OPEN_WINDOW_OR_SKIP(_app, 320, 240);
        Object& eye = Object::Create("Camera");
        eye.GetTransform().SetPosition({0, 0, -10});
        camera = &eye.AddComponent<render::Camera>();
        camera->ClearFlags = render::CameraClearFlags::SolidColor;
        camera->BackgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override { _app.reset(); }
    void Frame() { _app->Frames(1); }

    render::Camera* camera = nullptr;
    std::unique_ptr<fixtures::WindowedApp> _app;
};

TEST_F(CanvasDraw, AWorldCanvasIsDrawnWhereItsCameraSeesIt) {
    auto target = std::make_shared<render::RenderTexture>(render::RenderTextureDescriptor{128, 128, 24, false, false});
    camera->TargetTexture = target;
    Object& screen = Object::Create("screen");
    screen.AddComponent<RectTransform>().SizeDelta = {400, 300};
    // 400 by 300 canvas units at a scale of 0.01 become 4 by 3 world units, small enough to stand
    // in front of the camera.
    screen.GetTransform().SetLocalScale(Vector3(0.01f));
    auto& canvas = screen.AddComponent<Canvas>();
    canvas.Mode = RenderMode::WorldSpace;
    canvas.WorldCamera = camera;
    Fill(screen, {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {1, 0, 0, 1});  // the left half red
    Frame();
    // Takes a point in canvas units measured from the centre, through world space, to a pixel of
    // the render texture.
    auto pixelAt = [&](Vector2 canvasPoint) {
        const Vector3 p = camera->WorldToScreenPoint(screen.GetTransform().TransformPoint({canvasPoint.x, canvasPoint.y, 0}));
        return target->ReadPixel(int(p.x), int(p.y));
    };
    // The canvas spans x from -200 to 200 and red covers -200 to 0, so -100 is the middle of the
    // red half and 100 falls on the black background.
    EXPECT_GT(pixelAt({-100, 0}).r, 0.9f);
    EXPECT_LT(pixelAt({100, 0}).r, 0.1f);
}

TEST_F(CanvasDraw, WorldCanvasesBlendFarToNear) {
    auto target = std::make_shared<render::RenderTexture>(render::RenderTextureDescriptor{128, 128, 24, false, false});
    camera->TargetTexture = target;
    auto screenAt = [this](const char* name, float z, Color color) {
        Object& o = Object::Create(name);
        o.AddComponent<RectTransform>().SizeDelta = {400, 300};
        o.GetTransform().SetPosition({0, 0, z});
        o.GetTransform().SetLocalScale(Vector3(0.01f));
        auto& canvas = o.AddComponent<Canvas>();
        canvas.Mode = RenderMode::WorldSpace;
        canvas.WorldCamera = camera;
        Fill(o, {0, 0}, {1, 1}, {0, 0}, {0, 0}, color);
    };
    // At z = -2 this canvas is 8 units from the camera and the other, at z = 2, is 12 away, so the
    // order of drawing has to come from distance and not from creation.
    screenAt("near", -2, {1, 0, 0, 0.5f});  // made first, yet drawn last
    screenAt("far", 2, {0, 0, 1, 1});
    Frame();
    const Color c = target->ReadPixel(64, 64);
    // Half-transparent red over opaque blue gives 0.5 red and 0.5 blue. Drawn the other way round,
    // the blue would cover the red and leave none of it.
    EXPECT_NEAR(c.r, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.5f, 0.05f);
}

TEST_F(CanvasDraw, AScreenCanvasIsDrawnOverTheCamerasWithItsMasksAndCorners) {
    Object& hud = Object::Create("hud");
    hud.AddComponent<RectTransform>();
    hud.AddComponent<Canvas>();
    Object& panel = Object::Create("panel", &hud.GetTransform());
    // Both anchors sit in the lower left corner, so the offsets are plain positions: the panel
    // covers 20 to 120 on both axes.
    panel.AddComponent<RectTransform>().Place({0, 0}, {0, 0}, {20, 20}, {120, 120});
    // The panel's image gives the mask its shape but is not drawn itself, so it cannot colour the
    // corner pixel that is checked below.
    panel.AddComponent<Mask>().ShowMaskGraphic = false;
    panel.AddComponent<Image>();
    // The extra 200 on the right makes the fill run from x = 20 to 320, well past the mask's edge
    // at 120.
    Fill(panel, {0, 0}, {1, 1}, {0, 0}, {200, 0}, {0, 1, 0, 1}).SetCornerRadius(30);  // wider than the mask
    const auto file = fixtures::MakeTempFolder() / "hud.png";
    // The request has to come before the frame, because the frame is what produces the file read
    // below.
    _app->App().RequestScreenshot(file);
    Frame();
    int w = 0, h = 0, n = 0;
    // The last argument asks for three channels per pixel whatever the file holds, which the index
    // arithmetic below relies on.
    unsigned char* rgb = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(rgb) << file;
    // Image rows run from the top while the test counts from the bottom: in a picture 240 high, y
    // = 70 is row 169. The + 1 picks the green byte of the pixel.
    auto green = [&](int x, int yFromBottom) { return rgb[(std::size_t(h - 1 - yFromBottom) * w + x) * 3 + 1]; };
    EXPECT_GT(green(70, 70), 200);   // inside the panel
    EXPECT_LT(green(150, 70), 20);   // cut by the mask
    // The corner's circle has its centre at (50, 50) and a radius of 30. This point is about 41
    // away from the centre, so it lies outside the curve, while at y = 70 the left edge is already
    // straight.
    EXPECT_LT(green(21, 21), 20);    // outside the rounded corner
    EXPECT_GT(green(21, 70), 200);   // the straight left edge
    stbi_image_free(rgb);
    std::filesystem::remove_all(file.parent_path());
}

}  // namespace
