// The jobs give the same drops on one worker, on two and on every core, bit for bit.
#include "fixtures/HeadlessApp.h"
#include "game/effects/DropSystem.h"
#include "game/effects/SelfCollision.h"
#include "runtime/jobs/JobArena.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using runtime::Vector3;

namespace {

// Name uses these values as indices into its list of texts, so both must keep the same order.
enum class Layout { Cloud, Touching, FarApart };

// The friend PrintTo is found by GoogleTest and gives readable parameters in failure messages
// instead of raw bytes.
struct Case {
    Layout layout;
    int count;
    unsigned seed;
    friend void PrintTo(const Case& c, std::ostream* out) { *out << c.count << " drops, seed " << c.seed; }
};

// Builds names such as Cloud1000Seed2. GoogleTest needs them unique and free of spaces, so layout,
// count and seed all take part.
std::string Name(const ::testing::TestParamInfo<Case>& info) {
    const char* layouts[] = {"Cloud", "Touching", "FarApart"};
    return layouts[static_cast<int>(info.param.layout)] + std::to_string(info.param.count) + "Seed" +
           std::to_string(info.param.seed);
}

// A cloud stretched along X with a few overlaps per drop, or a grid of drops whose neighbours
// touch exactly (spacing = size, both exact in binary) or stand far apart.
void Fill(fixtures::DropSystem& drops, const Case& c) {
    // Seeded afresh on each call, so filling three systems from one case gives them identical
    // drops.
    std::mt19937 random(c.seed);
    std::uniform_real_distribution<float> unit(0, 1);
    const auto velocity = [&] { return Vector3(unit(random), unit(random), unit(random)) * 4.0f - 2.0f; };
    drops.Settings().MaxParticles = c.count;
    // At least as large as the largest drop: cloud sizes run from 0.02 to 0.05 m, grid drops are
    // all 0.125 m.
    drops.Settings().StartSize = c.layout == Layout::Cloud ? 0.05f : 0.125f;
    // The cloud grows longer with its count, 0.55 m for 1000 drops and 5.05 m for 10000, so its
    // density and the overlaps per drop stay about the same.
    const float length = static_cast<float>(c.count) / 2000.0f + 0.05f;  // m along X
    const float spacing = c.layout == Layout::Touching ? 0.125f : 1.0f;
    // The grid fills rows of 20 along X, then 20 rows along Y, then layers along Z: k = 421 lands
    // at (1, 1, 1) times the spacing, and 2000 drops make five layers.
    for (int k = 0; k < c.count; ++k) {
        if (c.layout == Layout::Cloud)
            drops.AddDrop({length * unit(random), 0.3f * unit(random), 0.3f * unit(random)}, velocity(),
                          0.02f + 0.03f * unit(random));
        else
            drops.AddDrop(Vector3(k % 20, (k / 20) % 20, k / 400) * spacing, velocity(), 0.125f);
    }
}

// Entries that differ in any bit.
int Differences(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
    int count = 0;
    // Compares bytes rather than values, so 0 and -0 count as different, which == would miss. The
    // second list must be at least as long as the first.
    for (std::size_t k = 0; k < a.size(); ++k) count += std::memcmp(&a[k], &b[k], sizeof(Vector3)) != 0;
    return count;
}

class SelfCollisionDeterminism : public ::testing::TestWithParam<Case> {
protected:
    // One particle system per arena, each starting from the same drops.
    fixtures::DropSystem& System(runtime::JobArena& arena) {
        runtime::Object& object = runtime::Object::Create("blood");
        // Held by pointer, so the references returned for earlier systems stay valid when the
        // vector grows.
        fixtures::DropSystem& drops = *_systems.emplace_back(std::make_unique<fixtures::DropSystem>(object));
        Fill(drops, GetParam());
        drops.Settings().Collision.Bounce = 0.4f;
        object.AddComponent<SelfCollision>(arena);
        return drops;
    }

    // Declared before the app and the systems, so they are destroyed last, after what was given a
    // reference to them. Zero workers asks for every core.
    runtime::JobArena _one{1}, _two{2}, _all{0};
    fixtures::HeadlessApp _app;
    std::vector<std::unique_ptr<fixtures::DropSystem>> _systems;
};

TEST_P(SelfCollisionDeterminism, EveryWorkerCountGivesTheSameDrops) {
    fixtures::DropSystem& one = System(_one);
    fixtures::DropSystem& two = System(_two);
    fixtures::DropSystem& all = System(_all);
    // A copy, although Positions is a reference, because the steps below change the drops in
    // place.
    const auto start = one.Positions;
    // Each update starts from the result of the one before, so a single differing bit has the
    // chance to spread and show up at the end.
    for (int update = 0; update < 3; ++update)
        for (fixtures::DropSystem* drops : {&one, &two, &all}) drops->Step();

    EXPECT_EQ(Differences(two.Positions, one.Positions), 0);
    EXPECT_EQ(Differences(two.Velocities, one.Velocities), 0);
    EXPECT_EQ(Differences(all.Positions, one.Positions), 0);
    EXPECT_EQ(Differences(all.Velocities, one.Velocities), 0);
    const int moved = Differences(one.Positions, start);
    // Guards against a test that passes because nothing happens: grids must stay put and large
    // clouds must move. Clouds of 0, 1 or 2 drops may have no overlap, so nothing is claimed about
    // them.
    if (GetParam().layout != Layout::Cloud) {
        EXPECT_EQ(moved, 0) << "drops that touch or stand apart are not corrected";
    } else if (GetParam().count >= 1000) {
        EXPECT_GT(moved, 0) << "a large cloud has overlaps";
    }
}

// Three seeds by five counts make 15 clouds, with the empty and single-drop cases among them. The
// two grids need one seed each, since it changes only their velocities.
std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (unsigned seed : {1u, 2u, 3u})
        for (int count : {0, 1, 2, 1000, 10000}) cases.push_back({Layout::Cloud, count, seed});
    for (Layout layout : {Layout::Touching, Layout::FarApart}) cases.push_back({layout, 2000, 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Drops, SelfCollisionDeterminism, ::testing::ValuesIn(Cases()), Name);

}  // namespace
