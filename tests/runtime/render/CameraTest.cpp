// Camera maths: needs no display.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace runtime;
using namespace runtime::render;

namespace {

struct CameraMaths : ::testing::TestWithParam<Vector3> {
    fixtures::HeadlessApp app;
    // Members are initialised in the order they are declared, so this has to stay below app: the
    // application must exist before the object is created.
    Camera& camera = Object::Create("Camera").AddComponent<Camera>();
};

TEST_P(CameraMaths, ScreenPointsRoundTripAndRaysPassThroughThePoint) {
    camera.GetTransform().SetPosition({1, 2, -3});
    camera.GetTransform().SetRotation(Euler({15, 30, 0}));
    camera.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDescriptor{640, 360, 16, false, false});
    // The parameter is a point in the camera's own space. Its z is therefore the depth that
    // WorldToScreenPoint must report, wherever the camera stands and however it is turned.
    const Vector3 world = camera.GetTransform().TransformPoint(GetParam());
    const Vector3 screen = camera.WorldToScreenPoint(world);
    EXPECT_NEAR(screen.z, GetParam().z, 1e-3f) << "z is the distance in front of the camera";
    const Vector3 back = camera.ScreenToWorldPoint(screen);
    EXPECT_LT(glm::length(back - world), 1e-3f);
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    const Vector3 toPoint = glm::normalize(world - ray.Origin);
    // A dot product of 0.99999 between unit vectors allows an angle of about a quarter of a
    // degree.
    EXPECT_GT(glm::dot(toPoint, ray.Direction), 0.99999f);
}

INSTANTIATE_TEST_SUITE_P(PointsInView, CameraMaths,
                         ::testing::Values(Vector3(0, 0, 5), Vector3(1, -0.5f, 4), Vector3(-2, 1, 20)));

TEST(CameraLayout, RightOfTheCameraIsRightOnScreenAndViewportsScalePixels) {
    fixtures::HeadlessApp app;
    Camera& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDescriptor{200, 100, 16, false, false});
    // The right half of a 200-pixel target covers x from 100 to 200, with its middle at 150.
    // Screen points count from the target's edge, not the viewport's, so a point to the right of
    // the view's centre must land between 150 and 200.
    camera.ViewportRect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(camera.PixelWidth(), 100);
    EXPECT_EQ(camera.PixelHeight(), 100);
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    const Vector3 right = camera.WorldToScreenPoint({1, 0, 5});
    EXPECT_GT(right.x, 150);
    EXPECT_LT(right.x, 200);
    EXPECT_NEAR(right.y, 50, 1e-3f);
}

TEST(CameraLayout, MainIsTheLowestDepthScreenCamera) {
    fixtures::HeadlessApp app;
    Camera& back = Object::Create("Back").AddComponent<Camera>();
    Camera& front = Object::Create("Front").AddComponent<Camera>();
    Camera& offscreen = Object::Create("Offscreen").AddComponent<Camera>();
    back.Depth = 1;
    front.Depth = 0;
    // This camera has the lowest depth of the three, but it draws into a texture and so must not
    // be chosen as the main one.
    offscreen.Depth = -5;
    offscreen.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDescriptor{});
    EXPECT_EQ(Camera::Main(), &front);
    front.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &back);
}

}  // namespace

namespace {

TEST(CameraLayout, ANarrowScreenKeepsTheSideToSideViewOfTheMinimumAspect) {
    fixtures::HeadlessApp app;
    Camera& camera = Object::Create("Camera").AddComponent<Camera>();
    camera.FieldOfView = 50;
    camera.MinAspect = 16.0f / 9;
    // The tangent of half the vertical angle times the aspect is half the width seen at distance
    // 1. At 16:9 and 50 degrees that is 0.466 × 1.778 = 0.829. To keep it at 4:3, the angle has to
    // open to about 64 degrees.
    const auto halfWidth = [&](int w, int h) {
        camera.TargetTexture = std::make_shared<RenderTexture>(RenderTextureDescriptor{w, h, 16, false, false});
        return std::tan(camera.EffectiveFieldOfView() * Deg2Rad / 2) * camera.Aspect();
    };
    const float wide = halfWidth(1920, 1080);
    EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), 50) << "at the minimum shape nothing changes";
    EXPECT_NEAR(halfWidth(800, 600), wide, 1e-4f) << "4:3 sees as far to the sides";
    EXPECT_GT(camera.EffectiveFieldOfView(), 50);
    // Called for its side effect: it leaves the camera with the wide target that the next check
    // reads.
    halfWidth(2560, 1080);
    EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), 50) << "wider screens see more to the sides";
}

}  // namespace
