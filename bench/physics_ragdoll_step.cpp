// Cost of one 0.01 s physics step for two driven 16-body capsule ragdolls on a ground box:
// our runtime layer (ConfigurableJoint with its implicit slerp drive) against a raw Bullet world
// with the same bodies, shapes and joints built from btGeneric6DofSpring2Constraint springs.
// Both run the same scene for the same number of steps; the table at the end gives the fastest
// repetition of each (least disturbed by other work on the machine) and their ratio.
#include "runtime/app/Application.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/ConfigurableJoint.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/physics/World.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace runtime;

namespace {

// Two builders set up the same scene, one from runtime components and one from raw Bullet objects.
// Both read their capsules from Humanoid() and their poses from kPlacements, so a change there
// reaches both sides. Google Benchmark calls LayerStep and RawBulletStep once per repetition, each
// on a newly built scene, and times only the stepping loop. main adds a "min" statistic, which
// RatioReporter collects by benchmark name, so the names registered in main must match those
// looked up in Finalize.
constexpr float kStep = 0.01f;
// At 0.01 s a step this is 15 s of simulated time in each repetition.
constexpr int kSteps = 1500;       // per measured run: falls, lands and lies
constexpr float kSpring = 2000;    // N·m/rad
constexpr float kDamper = 50;      // N·m·s/rad
constexpr float kPartMass = 3;     // kg

// One capsule part of a standing humanoid: it runs from `start` (its joint with `parent`) to `end`.
struct Part {
    int parent;
    Vector3 start, end;
    float radius;
};

// Parents come before their children, because both builders look up the parent's body by index
// while still filling their list. The order is hips 0, spine 1, chest 2, head 3, then six parts
// for each side, 16 in all; the head height counters depend on the head staying at 3.
const std::vector<Part>& Humanoid() {
    static const std::vector<Part> parts = [] {
        std::vector<Part> p = {
            {-1, {0, 0.95f, 0}, {0, 1.1f, 0}, 0.1f},    // hips
            {0, {0, 1.1f, 0}, {0, 1.28f, 0}, 0.09f},    // spine
            {1, {0, 1.28f, 0}, {0, 1.45f, 0}, 0.1f},    // chest
            {2, {0, 1.5f, 0}, {0, 1.72f, 0}, 0.1f},     // head
        };
        for (float side : {-1.0f, 1.0f}) {
            // Taken before the push, so it is the upper arm's own index: 4 on the first side, 10
            // on the second. The lower arm hangs from it and the hand from the index after it; the
            // thigh below works the same way with 7 and 13.
            const int upper = int(p.size());
            p.push_back({2, {side * 0.2f, 1.42f, 0}, {side * 0.47f, 1.42f, 0}, 0.05f});      // upper arm
            p.push_back({upper, {side * 0.47f, 1.42f, 0}, {side * 0.72f, 1.42f, 0}, 0.045f});  // lower arm
            p.push_back({upper + 1, {side * 0.72f, 1.42f, 0}, {side * 0.82f, 1.42f, 0}, 0.04f});  // hand
            const int thigh = int(p.size());
            p.push_back({0, {side * 0.1f, 0.93f, 0}, {side * 0.1f, 0.5f, 0}, 0.07f});         // thigh
            p.push_back({thigh, {side * 0.1f, 0.5f, 0}, {side * 0.1f, 0.1f, 0}, 0.055f});       // shin
            p.push_back({thigh + 1, {side * 0.1f, 0.06f, -0.03f}, {side * 0.1f, 0.06f, 0.15f}, 0.04f});  // foot
        }
        return p;
    }();
    return parts;
}

float Length(const Part& p) { return glm::distance(p.start, p.end); }
// A capsule can't be shorter than its two caps. The hips are 0.15 m long with a radius of 0.1 m,
// so they get 0.2 m and become a sphere; without the max, the raw side would pass Bullet a
// cylinder length of -0.05 m.
float CapsuleHeight(const Part& p) { return std::max(Length(p), 2 * p.radius); }  // cap to cap
// Turns local +Y onto the direction from start to end, which is why both builders find the
// capsule's middle half a length up local Y.
Quaternion Orientation(const Part& p) { return FromToRotation({0, 1, 0}, p.end - p.start); }

// Both ragdolls lie on their backs side by side, their drives holding the standing pose, so the
// two worlds keep the same contacts for the whole run however strong their joints are.
struct Placement {
    Vector3 offset;
    Quaternion rotation;
    Vector3 operator()(Vector3 p) const { return offset + rotation * p; }
};
// The -90 degree turn about X sends standing height to -Z and the front (+Z) to up. The hips' axis
// then lies at y = 0.14, which leaves their 0.1 m radius 0.04 m above the ground's top at y = 0.
const Placement kPlacements[2] = {{{-0.6f, 0.14f, 0}, AngleAxis(-90, {1, 0, 0})},
                                  {{0.6f, 0.14f, 0}, AngleAxis(-90, {1, 0, 0})}};

// --- our layer -------------------------------------------------------------------------------

void BuildLayerRagdoll(const Placement& place) {
    std::vector<physics::RigidBody*> bodies;
    for (const Part& part : Humanoid()) {
        Transform* parent = part.parent < 0 ? nullptr : &bodies[part.parent]->GetTransform();
        Object& o = Object::Create("part", parent);
        // The object's origin is the joint point, not the capsule's middle, so the collider's
        // centre has to be shifted by half the length below.
        o.GetTransform().SetPositionAndRotation(place(part.start), place.rotation * Orientation(part));
        auto& capsule = o.AddComponent<physics::CapsuleCollider>();
        capsule.SetRadius(part.radius);
        capsule.SetHeight(CapsuleHeight(part));
        capsule.SetCenter({0, Length(part) / 2, 0});
        auto& body = o.AddComponent<physics::RigidBody>();
        body.SetMass(kPartMass);
        // The hips have no parent and so no joint, which leaves each ragdoll free to fall as a
        // whole.
        if (parent) {
            auto& joint = o.AddComponent<physics::ConfigurableJoint>();
            joint.SetSlerpDrive({kSpring, kDamper, 1e6f});
            joint.SetConnectedBody(bodies[part.parent]);
        }
        bodies.push_back(&body);
    }
}

void LayerStep(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "ringside-bench-physics";
    std::filesystem::create_directories(folder);
    Application app(ApplicationOptions{.Headless = true, .DataDirectory = folder});
    Object::Create("ground").AddComponent<physics::BoxCollider>().SetSize({20, 1, 20});
    Object::Find("ground")->GetTransform().SetPosition({0, -0.5f, 0});
    for (const Placement& place : kPlacements) BuildLayerRagdoll(place);
    physics::World& world = physics::World::Instance();
    for (auto _ : state) world.Step(kStep);
    state.counters["head_y_m"] = Object::FindObjectsOfType<physics::RigidBody>()[3]->Position().y;
}

// --- raw Bullet ------------------------------------------------------------------------------

struct RawWorld {
    // Members are destroyed in reverse order: joints, bodies and shapes go before the world, and
    // the world before the solver, broadphase and dispatcher it points to. Keep this order when
    // adding members.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    RawWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bullet takes half extents, so this is the same 20 x 1 x 20 m box as the layer's ground.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(10, 0.5f, 10)));
        // A mass of 0 makes the body static. With no motion state, Bullet reads the starting pose
        // from m_startWorldTransform.
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shapes.back().get());
        info.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        for (const Placement& place : kPlacements) AddRagdoll(place);
    }

    ~RawWorld() {
        // The world holds plain pointers, so everything is taken out before the owning vectors
        // free it. Joints go first because they refer to the bodies.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void AddRagdoll(const Placement& place) {
        // Indexed by part, unlike the bodies member, which also holds the ground and the earlier
        // ragdoll: the second ragdoll's hips are bodies[17] but parts[0].
        std::vector<btRigidBody*> parts;
        for (const Part& part : Humanoid()) {
            const Quaternion q = place.rotation * Orientation(part);
            const btQuaternion rotation(q.x, q.y, q.z, q.w);
            // A Bullet body's origin is its centre of mass, so the body is placed at the capsule's
            // middle instead of at the joint.
            const Vector3 centre = place(part.start) + q * Vector3(0, Length(part) / 2, 0);
            // Bullet's capsule height leaves out the caps: the head is 0.22 m from cap to cap,
            // less 2 x 0.1 m, which gives 0.02 m.
            shapes.push_back(std::make_unique<btCapsuleShape>(part.radius, CapsuleHeight(part) - 2 * part.radius));
            btVector3 inertia;
            // Without this the inertia would stay zero, which Bullet treats as a body that can't
            // be turned.
            shapes.back()->calculateLocalInertia(kPartMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kPartMass, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform = btTransform(rotation, btVector3(centre.x, centre.y, centre.z));
            info.m_angularDamping = 0.05f;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            btRigidBody* body = bodies.back().get();
            // Bullet would otherwise put resting bodies to sleep, and the later steps would
            // measure almost no work.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body);
            if (part.parent >= 0) AddJoint(*parts[part.parent], *body, place(part.start));
            parts.push_back(body);
        }
    }

    void AddJoint(btRigidBody& parent, btRigidBody& child, Vector3 p) {
        // One world frame, at the joint point with the child's orientation, is expressed in both
        // bodies' local space. The two frames coincide at the start, so the starting pose is angle
        // zero, and the springs' equilibrium of 0 holds that pose.
        const btTransform jointInWorld(child.getWorldTransform().getRotation(), btVector3(p.x, p.y, p.z));
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(
            parent, child, parent.getWorldTransform().inverse() * jointInWorld,
            child.getWorldTransform().inverse() * jointInWorld);
        // Equal lower and upper limits lock the three linear axes, so the parts stay attached at
        // the joint point.
        joint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->setLinearUpperLimit(btVector3(0, 0, 0));
        joint->setAngularLowerLimit(btVector3(1, 1, 1));  // lower above upper: free
        joint->setAngularUpperLimit(btVector3(-1, -1, -1));
        // Axes 0 to 2 are linear and 3 to 5 angular, so only rotation is sprung.
        for (int axis = 3; axis < 6; ++axis) {
            joint->enableSpring(axis, true);
            joint->setStiffness(axis, kSpring);
            joint->setDamping(axis, kDamper);
            joint->setEquilibriumPoint(axis, 0);
        }
        // The true turns off collision between the two linked bodies, whose capsules overlap
        // around the joint and would otherwise push against it.
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
    }
};

void RawBulletStep(benchmark::State& state) {
    RawWorld raw;
    // With 0 substeps Bullet takes exactly one step of the given length. Its usual accumulator
    // could run none or two in a call through rounding.
    for (auto _ : state) raw.world.stepSimulation(kStep, 0, kStep);
    // Index 0 is the ground, so the first ragdoll's head, part 3, is at 4.
    state.counters["head_y_m"] = raw.bodies[4]->getCenterOfMassPosition().y();
}

// Prints the usual lines, then the two figures side by side with their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Only the "min" aggregate is kept. Its time is in the benchmark's own unit, so the
        // table's µs heading relies on the Unit set in main.
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                _microseconds[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A benchmark left out by a filter reads as 0 here, and the ratio guards against dividing
        // by a raw time of 0.
        const double raw = _microseconds["raw_bullet_6dof_spring2"], ours = _microseconds["runtime_layer"];
        std::printf("\n| two 16-body ragdolls, one 0.01 s step | µs per step |\n|---|---|\n");
        std::printf("| raw Bullet, btGeneric6DofSpring2 springs | %.1f |\n| runtime layer, ConfigurableJoint | %.1f |\n", raw, ours);
        std::printf("| ratio (layer / raw) | %.2f |\n", raw > 0 ? ours / raw : 0.0);
    }

private:
    std::map<std::string, double> _microseconds;
};

}  // namespace

int main(int argc, char** argv) {
    // Fixed iterations make both sides simulate the same stretch of the scene; left to choose, the
    // library would give the faster one more steps.
    for (auto* b : {benchmark::RegisterBenchmark("raw_bullet_6dof_spring2", RawBulletStep),
                    benchmark::RegisterBenchmark("runtime_layer", LayerStep)})
        b->Iterations(kSteps)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
