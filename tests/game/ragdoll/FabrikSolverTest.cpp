/*
 * Checks FabrikSolver on short chains of bones: what it measures at the start, how it bends
 * towards a target within reach, and how it stretches towards one that is not. A test poses an
 * Arm, moves its target and calls ResolveIK through Solve, and reads the resulting bone positions
 * straight from the transforms. No frame or physics step is needed in between. The bone lengths
 * are taken from the pose the chain has when the solver is added, so that pose has to be in place
 * first.
 */
#include "fixtures/HeadlessApp.h"
#include "game/ragdoll/FabrikSolver.h"
#include "runtime/core/Object.h"

#include <gtest/gtest.h>

using Ragdolls::Engine::Physics::FabrikSolver;
using namespace runtime;

namespace {

// A two-bone arm hanging down from a shoulder: root → upper (at root) → lower (1 m below) →
// end (1 m below that); the solver sits on the end bone.
struct Arm {
    Object& root = Object::Create("Root");
    Object& upper = Object::Create("Upper", &root.GetTransform());
    Object& lower = Object::Create("Lower", &upper.GetTransform());
    Object& end = Object::Create("End", &lower.GetTransform());
    Object& target = Object::Create("Goal");
    FabrikSolver* solver = nullptr;

    // Both bones are moved into place before the solver is added, as it measures them then. The
    // target starts on the end bone, so the chain begins already solved. A target passed in the
    // settings is kept.
    explicit Arm(FabrikSolver::Settings settings = {}, Vector3 rootPosition = {0, 2, 0}) {
        root.GetTransform().SetPosition(rootPosition);
        lower.GetTransform().SetLocalPosition({0, -1, 0});
        end.GetTransform().SetLocalPosition({0, -1, 0});
        target.GetTransform().SetPosition(end.GetTransform().Position());
        if (!settings.Target) settings.Target = &target;
        solver = &end.AddComponent<FabrikSolver>(settings);
    }
    Vector3 P(Object& o) const { return o.GetTransform().Position(); }
    void Solve(Vector3 goal) {
        target.GetTransform().SetPosition(goal);
        solver->ResolveIK();
    }
};

void ExpectBoneLengthsKept(const Arm& arm) {
    EXPECT_NEAR(glm::distance(arm.P(arm.upper), arm.P(arm.lower)), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(arm.P(arm.lower), arm.P(arm.end)), 1.0f, 1e-3f);
}

TEST(FabrikSolver, InitMeasuresTheRestChain) {
    fixtures::HeadlessApp app;
    Arm arm;
    // Two links join three bones. The object above the first bone is the solver's Root: it is the
    // frame of the solution and not itself part of the chain.
    ASSERT_EQ(arm.solver->Bones.size(), 3u);
    EXPECT_EQ(arm.solver->Bones[0], &arm.upper.GetTransform());
    EXPECT_EQ(arm.solver->Root, &arm.root.GetTransform());
    EXPECT_NEAR(arm.solver->CompleteLength, 2.0f, 1e-5f);
}

TEST(FabrikSolver, ReachesReachableTargetsAndKeepsTheRootPut) {
    fixtures::HeadlessApp app;
    // All of these lie 1.2 to 1.7 from the shoulder at (0, 2, 0), inside the reach of 2, so the
    // end bone has to arrive while the shoulder stays put.
    const Vector3 cases[] = {{1, 1, 0}, {0.5f, 0.5f, 0.3f}, {1.2f, 2.5f, 0}, {0, 0.8f, -0.9f}, {-0.3f, 1.9f, 1.2f}};
    for (Vector3 goal : cases) {
        SCOPED_TRACE(testing::Message() << goal.x << "," << goal.y << "," << goal.z);
        Arm arm;
        arm.Solve(goal);
        EXPECT_LT(glm::distance(arm.P(arm.end), goal), 0.01f);
        EXPECT_LT(glm::distance(arm.P(arm.upper), Vector3(0, 2, 0)), 1e-5f);
        EXPECT_LT(glm::distance(arm.P(arm.root), Vector3(0, 2, 0)), 1e-6f);
        ExpectBoneLengthsKept(arm);
    }
}

TEST(FabrikSolver, StopsOnceWithinDelta) {
    fixtures::HeadlessApp app;
    // Asks for a tighter result than the 0.01 accepted above, and has to get there within ten
    // iterations.
    Arm arm({.Iterations = 10, .Delta = 0.001f});
    arm.Solve({0.9f, 1.1f, 0.2f});
    EXPECT_LT(glm::distance(arm.P(arm.end), Vector3(0.9f, 1.1f, 0.2f)), 0.001f);
}

TEST(FabrikSolver, UnreachableTargetsGiveAStraightChainPointingAtThem) {
    fixtures::HeadlessApp app;
    // Each goal is more than 2 away from the shoulder. The last is beyond reach by just 0.0001 and
    // has to give the same straight chain: the elbow at (0, 3, 0) and the end at (0, 4, 0).
    const Vector3 cases[] = {{0, -5, 0}, {3, 3, 0}, {-2, 2, 2}, {0, 4.0001f, 0}};
    for (Vector3 goal : cases) {
        SCOPED_TRACE(testing::Message() << goal.x << "," << goal.y << "," << goal.z);
        Arm arm;
        arm.Solve(goal);
        const Vector3 shoulder(0, 2, 0);
        const Vector3 direction = glm::normalize(goal - shoulder);
        EXPECT_LT(glm::distance(arm.P(arm.lower), shoulder + direction), 1e-3f);
        EXPECT_LT(glm::distance(arm.P(arm.end), shoulder + 2.0f * direction), 1e-3f);
        EXPECT_LT(glm::distance(arm.P(arm.upper), shoulder), 1e-5f);
    }
}

TEST(FabrikSolver, SolvesInRootSpaceSoMovingThePoseMovesTheSolution) {
    fixtures::HeadlessApp app;
    Arm still;
    still.Solve({1, 1, 0});
    Arm moved;
    // The root is moved after the solver has measured its chain, so values kept in world space
    // would now be out of date.
    moved.root.GetTransform().SetPositionAndRotation({5, 2, 1}, Euler({0, 90, 0}));
    const Quaternion turn = Euler({0, 90, 0});
    // The same goal as for the still arm, carried along with the root: the offset (1, -1, 0) turns
    // into (0, -1, -1), which makes the goal (5, 1, 0).
    moved.Solve(Vector3(5, 2, 1) + turn * (Vector3(1, 1, 0) - Vector3(0, 2, 0)));
    const Vector3 expectedElbow = Vector3(5, 2, 1) + turn * (still.P(still.lower) - Vector3(0, 2, 0));
    // Compares the elbow because the end alone proves little: with the end fixed, the elbow can
    // still lie anywhere on a circle around the line from shoulder to goal.
    EXPECT_LT(glm::distance(moved.P(moved.lower), expectedElbow), 1e-3f);
}

TEST(FabrikSolver, PoleTurnsTheElbowToItsSide) {
    fixtures::HeadlessApp app;
    for (float side : {-1.0f, 1.0f}) {
        Object& pole = Object::Create("Pole");
        pole.GetTransform().SetPosition({0, 1.2f, side * 3});
        Arm arm({.Pole = &pole});
        arm.Solve({0.3f, 0.6f, 0});
        // The goal is 1.43 from the shoulder, so with bones of length 1 the elbow stands about 0.7
        // off the line between them. A pole straight to one side should turn nearly all of that
        // into z, hence the bound of 0.5.
        EXPECT_GT(arm.P(arm.lower).z * side, 0.5f) << side;
        EXPECT_LT(glm::distance(arm.P(arm.end), Vector3(0.3f, 0.6f, 0)), 0.01f);
    }
}

TEST(FabrikSolver, EndBoneFollowsTheTargetRotationOnlyWhenAsked) {
    fixtures::HeadlessApp app;
    const Quaternion twist = Euler({0, 0, 40});
    {
        Arm arm;
        const Quaternion restLocal = arm.end.GetTransform().LocalRotation();
        arm.target.GetTransform().SetRotation(twist);
        arm.Solve({1, 1, 0});
        // The bones above have turned, so the local rotation is compared: it stays at rest
        // although the target was twisted.
        EXPECT_LT(Angle(arm.end.GetTransform().LocalRotation(), restLocal), 0.01f);
    }
    {
        Arm arm({.RotateEndBone = true});
        const Quaternion restWorld = arm.end.GetTransform().Rotation();
        arm.target.GetTransform().SetRotation(twist);
        arm.Solve({1, 1, 0});
        // The target had no rotation when the solver was added, so its whole twist is applied on
        // top of the end bone's rest rotation in the world.
        EXPECT_LT(Angle(arm.end.GetTransform().Rotation(), twist * restWorld), 0.01f);
    }
}

TEST(FabrikSolver, MakesATargetWhenNoneIsGiven) {
    fixtures::HeadlessApp app;
    Object& root = Object::Create("Shoulder");
    Object& a = Object::Create("A", &root.GetTransform());
    Object& b = Object::Create("B", &a.GetTransform());
    b.GetTransform().SetLocalPosition({0, -1, 0});
    // The chain is one link, from A to B, and the missing target is created while the solver is
    // being added, at the place of the end bone.
    auto& solver = b.AddComponent<FabrikSolver>(FabrikSolver::Settings{.ChainLength = 1});
    ASSERT_TRUE(solver.Target);
    EXPECT_EQ(solver.Target->Name(), "B Target");
    EXPECT_LT(glm::distance(solver.Target->GetTransform().Position(), b.GetTransform().Position()), 1e-6f);
}

TEST(FabrikSolver, ChainLongerThanItsAncestorsFails) {
    fixtures::HeadlessApp app;
    Object& top = Object::Create("Top");
    Object& end = Object::Create("End", &top.GetTransform());
    auto& solver = end.AddComponent<FabrikSolver>(FabrikSolver::Settings{.ChainLength = 1});
    // End has one ancestor, so the length of 1 passes when the solver is added. Raising it to 2
    // asks for a bone above Top, and Init has to be called again to notice.
    solver.ChainLength = 2;
    try {
        solver.Init();
        FAIL() << "Init accepted a chain longer than the hierarchy";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The chain value is longer than the ancestor chain!");
    }
}

}  // namespace
