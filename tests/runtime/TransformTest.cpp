/*
 * Checks the rotation conventions and the world poses of transforms in a parent hierarchy. The
 * Euler tests work on bare quaternions, while the Transform tests build small object trees inside
 * a headless app. The cache test compares the pose a transform reports with one rebuilt from the
 * local poses up its parent chain.
 */
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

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
    // Rotations are compared instead of angles, because different triples can name the same turn:
    // 300 and -60 about x are one rotation.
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
    // The parent's quarter turn about y takes the child's local +z to +x, so the world position is
    // (1, 0, 0) + (1, 0, 0) = (2, 0, 0).
    child.GetTransform().SetLocalPosition({0, 0, 1});
    ExpectNear(child.GetTransform().Position(), {2, 0, 0});

    // A world position has to be converted through the turned parent: here the local position
    // becomes (0, 5, -1).
    child.GetTransform().SetPosition({0, 5, 0});
    ExpectNear(child.GetTransform().Position(), {0, 5, 0});
    child.GetTransform().SetParent(nullptr);  // keeps the world pose
    ExpectNear(child.GetTransform().Position(), {0, 5, 0});
}

// The world matrix straight from the local poses, with nothing cached.
Matrix4 FromLocals(const Transform& t) {
    // Read from the right: scale first, then rotate, then translate.
    const Matrix4 local = glm::translate(Matrix4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
                          glm::scale(Matrix4(1), t.LocalScale());
    return t.Parent() ? FromLocals(*t.Parent()) * local : local;
}

// Multiplies the rotations alone, root first, so scale in the chain never has to be separated out
// of a matrix.
Quaternion RotationFromLocals(const Transform& t) {
    return t.Parent() ? RotationFromLocals(*t.Parent()) * t.LocalRotation() : t.LocalRotation();
}

TEST(Transform, ACachedWorldPoseFollowsEveryChangeAbove) {
    fixtures::HeadlessApp app;
    Object& top = Object::Create("top");
    Object& middle = Object::Create("middle", &top.GetTransform());
    Object& leaf = Object::Create("leaf", &middle.GetTransform());
    Object& other = Object::Create("other");
    other.GetTransform().SetPosition({0, 0, 3});
    Transform& t = top.GetTransform();
    Transform& m = middle.GetTransform();
    leaf.GetTransform().SetLocalPosition({0, 1, 0});
    m.SetLocalPosition({1, 0, 0});

    // The changes run in order on one hierarchy, each starting from what the last one left. The
    // leaf goes to (1, 3, 0) when top moves, then to (-1, 3, 0) when it turns and (-2, 4, 0) when
    // it scales.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"top moves", [&] { t.SetLocalPosition({0, 2, 0}); }},
        {"top turns", [&] { t.SetLocalRotation(Euler({0, 0, 90})); }},
        {"top scales", [&] { t.SetLocalScale({2, 2, 2}); }},
        {"top turns by angles", [&] { t.SetLocalEulerAngles({30, 0, 0}); }},
        {"top is placed in the world", [&] { t.SetPositionAndRotation({5, 0, 0}, Euler({0, 45, 0})); }},
        {"middle moves to another parent", [&] { m.SetParent(&other.GetTransform(), false); }},
        {"middle is placed in the world", [&] { m.SetPosition({0, -1, 0}); }},
        {"middle is let go where it is", [&] { m.SetParent(nullptr); }},
        {"middle goes back under top as it was", [&] { m.SetParent(&t, false); }},
    };
    for (const auto& [what, change] : changes) {
        leaf.GetTransform().Position();  // the cache is warm before each change
        leaf.GetTransform().Rotation();
        change();
        SCOPED_TRACE(what);
        // Column 3 of a glm matrix holds the translation. The expected pose comes from the locals
        // after the change, so a stale cache shows up as a difference.
        ExpectNear(leaf.GetTransform().Position(), Vector3(FromLocals(leaf.GetTransform())[3]));
        EXPECT_LT(Angle(leaf.GetTransform().Rotation(), RotationFromLocals(leaf.GetTransform())), 0.01f);
    }
}

}  // namespace
