#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

using namespace runtime;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Euler, AppliesZThenXThenY) {
    // A point on +y, turned 90° about z, lands on -x; then 90° about x keeps it; then 90° about y
    // takes -x to +z.
    const Vector3 p = Euler({90, 90, 90}) * Vector3(0, 1, 0);
    ExpectNear(p, {0, 0, 1});
}

TEST(Euler, EulerAnglesRoundTrip) {
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(80, 200, 350), Vector3(0, 0, 0), Vector3(300, 45, 10)}) {
        const Quaternion q = Euler(e);
        EXPECT_LT(Angle(Euler(EulerAngles(q)), q), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transform, WorldPoseComposesThroughParents) {
    fixtures::HeadlessApp app;
    Object& parent = Object::Create("parent");
    Object& child = Object::Create("child", &parent.GetTransform());
    parent.GetTransform().SetPosition({1, 0, 0});
    parent.GetTransform().SetRotation(Euler({0, 90, 0}));
    child.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.GetTransform().Position(), {2, 0, 0});

    child.GetTransform().SetPosition({0, 5, 0});
    ExpectNear(child.GetTransform().Position(), {0, 5, 0});
    child.GetTransform().SetParent(nullptr);  // keeps the world pose
    ExpectNear(child.GetTransform().Position(), {0, 5, 0});
}

}  // namespace
