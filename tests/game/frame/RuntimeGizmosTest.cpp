/*
 * Checks the lines that the gizmo calls put in a shared static queue, and that the post-render
 * callback empties it. A draw call adds line segments, which carry the colour and matrix current
 * at the time of the call, and adds nothing while Show is off. Boxes and spheres are broken down
 * into such segments in a fixed order, which the tests read back by index. As the queue, the
 * switch and the matrix are static, the fixture resets all three around the tests.
 */
#include "fixtures/HeadlessApp.h"
#include "game/frame/GizmoManager.h"
#include "game/frame/RuntimeGizmos.h"
#include "runtime/core/Object.h"
#include "runtime/render/Material.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

using runtime::Vector3;

namespace {

// Gizmo state is static: every test starts and ends with an empty queue, Show on, identity.
class Gizmos : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        GizmoManager::lines.clear();
        GizmoManager::Show = true;
        RuntimeGizmos::matrix = runtime::Matrix4(1.0f);
    }
    static void ExpectNear(Vector3 a, Vector3 b) {
        EXPECT_NEAR(a.x, b.x, 1e-5f);
        EXPECT_NEAR(a.y, b.y, 1e-5f);
        EXPECT_NEAR(a.z, b.z, 1e-5f);
    }
    const runtime::Color green{0, 1, 0, 1};
};

TEST_F(Gizmos, NothingIsQueuedWhileShowIsOff) {
    GizmoManager::Show = false;
    RuntimeGizmos::DrawLine({0, 0, 0}, {1, 1, 1}, green);
    RuntimeGizmos::DrawBox({0, 0, 0}, {1, 1, 1}, green);
    RuntimeGizmos::DrawSphere({0, 0, 0}, 1, green, 18);
    EXPECT_TRUE(GizmoManager::lines.empty());
}

TEST_F(Gizmos, ALineCapturesTheCurrentMatrix) {
    RuntimeGizmos::matrix = glm::translate(runtime::Matrix4(1.0f), Vector3(0, 2, 0));
    RuntimeGizmos::DrawLine({0, 0, 0}, {1, 0, 0}, green);
    // Put back before the check, so the translation can only be found if the line kept its own
    // copy of the matrix.
    RuntimeGizmos::matrix = runtime::Matrix4(1.0f);
    ASSERT_EQ(GizmoManager::lines.size(), 1u);
    // The matrix is indexed by column, then row, so [3][1] is the Y part of the translation.
    EXPECT_EQ(GizmoManager::lines[0].matrix[3][1], 2);
    EXPECT_EQ(GizmoManager::lines[0].color.g, 1);
}

TEST_F(Gizmos, ASphereWithoutSegmentsQueuesNothing) {
    // A count of zero or less is accepted quietly and gives no lines.
    RuntimeGizmos::DrawSphere({0, 0, 0}, 1, green, 0);
    RuntimeGizmos::DrawSphere({0, 0, 0}, 1, green, -3);
    EXPECT_TRUE(GizmoManager::lines.empty());
}

TEST_F(Gizmos, ASphereQueuesThreeCirclesInterleaved) {
    // Three different coordinates, so that a mixed-up axis would show.
    const Vector3 p{1, 2, 3};
    const float r = 0.1f;
    // The size is a diameter: 0.2 puts the points 0.1 from the centre. With 18 segments a step is
    // 360 / 18 = 20 degrees, and three circles of 18 segments make 54 lines.
    RuntimeGizmos::DrawSphere(p, 0.2f, green, 18);
    const auto& lines = GizmoManager::lines;
    ASSERT_EQ(lines.size(), 54u);
    const float c20 = std::cos(20 * runtime::Deg2Rad), s20 = std::sin(20 * runtime::Deg2Rad);
    ExpectNear(lines[0].a, p + Vector3(r, 0, 0));                // XY
    ExpectNear(lines[0].b, p + Vector3(r * c20, r * s20, 0));
    ExpectNear(lines[1].a, p + Vector3(0, 0, r));                // YZ
    ExpectNear(lines[1].b, p + Vector3(0, r * s20, r * c20));
    ExpectNear(lines[2].a, p + Vector3(0, 0, r));                // XZ
    ExpectNear(lines[2].b, p + Vector3(r * s20, 0, r * c20));
    ExpectNear(lines[51].b, p + Vector3(r, 0, 0));               // the XY circle closes
    for (const auto& line : lines) EXPECT_NEAR(glm::length(line.a - p), r, 1e-5f);
}

TEST_F(Gizmos, ABoxQueuesItsTwelveEdgesInOrder) {
    // The second argument is the full size: 2 by 4 by 6 around X = 10 reaches from 9 to 11, -2 to
    // 2 and -3 to 3.
    RuntimeGizmos::DrawBox({10, 0, 0}, {2, 4, 6}, green);
    const auto& lines = GizmoManager::lines;
    ASSERT_EQ(lines.size(), 12u);
    const Vector3 c[8] = {{9, -2, -3}, {11, -2, -3}, {11, 2, -3}, {9, 2, -3}, {9, -2, 3}, {11, -2, 3}, {11, 2, 3}, {9, 2, 3}};
    // Pairs of corner indices: the loop at Z = -3, the loop at Z = 3, then the four edges that
    // join them.
    const int order[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (int i = 0; i < 12; ++i) {
        ExpectNear(lines[i].a, c[order[i][0]]);
        ExpectNear(lines[i].b, c[order[i][1]]);
    }
}

TEST_F(Gizmos, ThePostRenderDrawsOnceAndEmptiesTheQueue) {
    fixtures::HeadlessApp app;
    auto& manager = runtime::Object::Create("camera").AddComponent<GizmoManager>();
    RuntimeGizmos::DrawBox({0, 0, 0}, {1, 1, 1}, green);
    // Called directly, so the test needs no rendered frame. The material is looked at afterwards.
    manager.OnPostRender();
    EXPECT_TRUE(GizmoManager::lines.empty());
    ASSERT_TRUE(manager.mat);
    EXPECT_EQ(manager.mat->State.ZTest, 8);
    EXPECT_EQ(manager.mat->State.SrcBlend, 4);
    EXPECT_FALSE(manager.mat->State.ZWrite);
}

}  // namespace
