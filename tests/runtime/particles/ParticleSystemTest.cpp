/*
 * Runs particle systems in a small scene without a display and checks emission, lifetime, motion
 * and collision through the particle data. Each test adjusts the settings from Quiet, adds the
 * system, lets time pass with Run or Frames, and compares counts, positions or velocities with
 * values worked out by hand. The tolerances leave room for the stepwise simulation. Time scale is
 * global state, so the pause test sets it back before its last check.
 */
#include "ParticleTestScene.h"

#include "runtime/core/Ref.h"
#include "runtime/particles/StaticParticleColliders.h"

#include <gtest/gtest.h>

#include <limits>

using namespace runtime;
using namespace runtime::particles;
using namespace particles_test;

namespace {

// The tolerance is 2 particles at each rate, so 400 per second must give 800 within 2, and an
// error that grows with the rate would show.
TEST(ParticleEmission, RateOverTimeEmitsThatManyPerSecond) {
    for (float rate : {5.0f, 50.0f, 400.0f}) {
        ParticleScene scene;
        ParticleSystemSettings s = Quiet();
        s.Emission.RateOverTime = rate;
        ParticleSystem& ps = scene.Add(s);
        scene.Run(2);
        EXPECT_NEAR(ps.ParticleCount(), 2 * rate, 2) << rate << "/s";
    }
}

TEST(ParticleEmission, RateOverDistanceFollowsTheEmittersPath) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.Emission.RateOverDistance = 10;  // per metre
    ParticleSystem& ps = scene.Add(s);
    scene.Run(0.5f);
    EXPECT_EQ(ps.ParticleCount(), 0) << "a still emitter emits nothing over distance";

    // Each frame covers 0.03 m, worth 0.3 of a particle, so the fraction has to carry over between
    // frames to reach 30 in total.
    for (int frame = 1; frame <= 100; ++frame) {  // 3 m along x
        scene.emitter.GetTransform().SetPosition({0.03f * float(frame), 0, 0});
        scene.app.Frames(1);
    }
    EXPECT_NEAR(ps.ParticleCount(), 30, 1);
    const ParticleData& data = ps.Particles();
    float furthest = 0;
    for (int k = 0; k < data.Count; ++k) furthest = std::max(furthest, data.Positions[k].x);
    // Fails if the particles were all placed near the starting point instead of where the emitter
    // was when they were due.
    EXPECT_GT(furthest, 2.9f) << "spread along the path";
}

TEST(ParticleEmission, BurstsEmitAtOnceUpToTheMaximum) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.MaxParticles = 40;
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(25);
    EXPECT_EQ(ps.ParticleCount(), 25);
    // Only 15 of these 25 fit under the maximum of 40.
    ps.Emit(25);
    EXPECT_EQ(ps.ParticleCount(), 40);
}

// A request far beyond the room left (a hostile host's splash) is cut before the loop, so it costs
// what a full system costs; a negative one emits nothing.
TEST(ParticleEmission, AnyRequestIsCutToTheRoomLeft) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.MaxParticles = 40;
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(-1000);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Emit(std::numeric_limits<int>::max());
    EXPECT_EQ(ps.ParticleCount(), 40);
}

TEST(ParticleEmission, StartValuesComeFromTheirRanges) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.StartSpeed = {2, 4};
    s.StartSize = {0.1f, 0.3f};
    s.StartLifetime = {1, 2};
    s.StartColor = {Color{1, 0, 0, 1}, Color{0.5f, 0, 0, 0.5f}};
    s.Shape.Angle = 30;
    s.Shape.Radius = 0.1f;
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(200);
    // No frame has run since Emit, so these are the start values, not yet changed by motion or
    // age.
    const ParticleData& data = ps.Particles();
    for (int k = 0; k < data.Count; ++k) {
        // Never near zero here, since the lowest start speed is 2, so it can serve as a divisor
        // below. The small tolerances absorb rounding in the length.
        const float speed = glm::length(data.Velocities[k]);
        EXPECT_GE(speed, 2 - 1e-4f);
        EXPECT_LE(speed, 4 + 1e-4f);
        EXPECT_GE(data.Sizes[k], 0.1f);
        EXPECT_LE(data.Sizes[k], 0.3f);
        EXPECT_GE(data.Lifetimes[k], 1);
        EXPECT_LE(data.Lifetimes[k], 2);
        EXPECT_GE(data.Colors[k].r, 0.5f);
        EXPECT_LE(data.Colors[k].a, 1.0f);
        // Inside the 30° cone around the emitter's +z, from the 0.1 m disc.
        EXPECT_GE(data.Velocities[k].z / speed, std::cos(30 * Deg2Rad) - 1e-4f);
        EXPECT_LE(glm::length(data.Positions[k]), 0.1f + 1e-4f);
    }
}

TEST(ParticleEmission, TheConeTurnsWithTheEmitter) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.StartSpeed = 1;
    s.Shape.Angle = 0;
    // Turns the emitter's +z to point along world +y. With a cone angle of 0 the particle leaves
    // exactly along that axis, so its y velocity equals the start speed of 1.
    scene.emitter.GetTransform().SetRotation(LookRotation({0, 1, 0}, {0, 0, 1}));
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(1);
    EXPECT_NEAR(ps.Particles().Velocities[0].y, 1, 1e-4f);
}

TEST(ParticleLifetime, ParticlesDieWhenTheirLifetimeEnds) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.StartLifetime = 0.5f;
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(10);
    // The checks at 0.4 s and 0.6 s lie on either side of the 0.5 s lifetime, with room for whole
    // frames.
    scene.Run(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 10);
    scene.Run(0.2f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleLifetime, AOneCycleSystemStopsThenDestroysItsObjectWhenTheLastParticleDies) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.Emission.RateOverTime = 20;
    s.Duration = 1;
    s.Looping = false;
    s.StartLifetime = 0.5f;
    s.OnStop = StopAction::Destroy;
    ParticleSystem& ps = scene.Add(s);
    // Turns false once the object is destroyed. `ps` belongs to that object and must not be used
    // after the last Run.
    const Ref<Object> emitter(&scene.emitter);
    scene.Run(0.9f);
    EXPECT_TRUE(ps.IsEmitting());
    // At 1.1 s the 1 s cycle is over, but particles born near its end live until about 1.5 s and
    // keep the object alive. At 1.7 s they are gone.
    scene.Run(0.2f);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_TRUE(emitter);
    scene.Run(0.6f);
    EXPECT_FALSE(emitter) << "destroyed once done";
}

TEST(ParticleLifetime, ALoopingSystemKeepsEmitting) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.Emission.RateOverTime = 10;
    s.Duration = 0.5f;
    ParticleSystem& ps = scene.Add(s);
    // Four cycles of 0.5 s at 10 per second give 20 particles.
    scene.Run(2);
    EXPECT_TRUE(ps.IsEmitting());
    EXPECT_NEAR(ps.ParticleCount(), 20, 1);
    ps.Stop();
    scene.Run(0.5f);
    EXPECT_NEAR(ps.ParticleCount(), 20, 1) << "stopping leaves the living particles";
    // Being done takes both: emission stopped by Stop and no living particles left.
    ps.Clear();
    EXPECT_TRUE(ps.IsDone());
}

TEST(ParticleMotion, GravityModifierScalesTheFall) {
    for (float modifier : {0.0f, 0.5f, 1.0f}) {
        ParticleScene scene;
        ParticleSystemSettings s = Quiet();
        s.GravityModifier = modifier;
        ParticleSystem& ps = scene.Add(s);
        ps.Emit(1);
        scene.Run(1);
        const ParticleData& data = ps.Particles();
        // After 1 s the full fall is 4.9 m and the speed 9.81 m/s, and both scale with the
        // modifier.
        EXPECT_NEAR(data.Positions[0].y, -0.5f * 9.81f * modifier, 0.1f) << modifier;
        EXPECT_NEAR(data.Velocities[0].y, -9.81f * modifier, 0.05f) << modifier;
    }
}

TEST(ParticleMotion, TimeScaleZeroFreezesEverything) {
    ParticleScene scene;
    ParticleSystemSettings s = Quiet();
    s.Emission.RateOverTime = 50;
    s.Emission.RateOverDistance = 50;
    s.GravityModifier = 1;
    s.StartLifetime = 1;
    ParticleSystem& ps = scene.Add(s);
    scene.Run(0.5f);
    // A copy, because the system's own data moves on with later frames.
    const ParticleData before = ps.Particles();
    Time::SetTimeScale(0);
    // At 50 per metre this move would be worth 250 particles if it were counted after the pause.
    scene.emitter.GetTransform().SetPosition({5, 0, 0});
    scene.Run(3);
    const ParticleData& after = ps.Particles();
    ASSERT_EQ(after.Count, before.Count);
    for (int k = 0; k < after.Count; ++k) {
        EXPECT_EQ(after.Positions[k], before.Positions[k]);
        EXPECT_EQ(after.Lifetimes[k], before.Lifetimes[k]);
    }
    Time::SetTimeScale(1);
    scene.app.Frames(1);
    // One frame at 50 per second explains at most a particle or two.
    EXPECT_LE(ps.ParticleCount(), before.Count + 2) << "the paused move is not emitted afterwards";
}

/// One particle dropped from 2 m onto the ground at 0.
struct Drop {
    float bounce, dampen, lifetimeLoss;
};

// The settings are complete and the emitter is in place before Emit, so the particle starts at 2
// m. Its centre comes to rest at its radius, 0.1 m, after falling 1.9 m. The returned system
// belongs to the scene and is valid only as long as that is.
ParticleSystem& DropOnGround(ParticleScene& scene, Drop drop, float lifetime = 3) {
    auto ground = std::make_shared<StaticParticleColliders>();
    ground->AddGround(0);
    ParticleSystemSettings s = Quiet();
    s.GravityModifier = 1;
    s.StartLifetime = lifetime;
    s.StartSize = 0.2f;  // radius 0.1 m
    s.Collision = {.Enabled = true, .World = ground, .Bounce = drop.bounce, .Dampen = drop.dampen,
                   .LifetimeLoss = drop.lifetimeLoss, .RadiusScale = 1};
    scene.emitter.GetTransform().SetPosition({0, 2, 0});
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(1);
    return ps;
}

TEST(ParticleCollision, LandedParticlesComeToRestOnTheGroundAndStayBriefly) {
    ParticleScene scene;
    ParticleSystem& ps = DropOnGround(scene, {.bounce = 0, .dampen = 0.9f, .lifetimeLoss = 0.5f});
    scene.Run(0.8f);  // it lands after about 0.63 s
    ASSERT_EQ(ps.ParticleCount(), 1);
    EXPECT_NEAR(ps.Particles().Positions[0].y, 0.1f, 0.01f);
    scene.Run(0.5f);
    // Also shows that lying on the ground does not cost lifetime again: at landing about 2.4 s
    // remain, the loss takes 1.5 s, and a second loss would end the particle at once.
    ASSERT_EQ(ps.ParticleCount(), 1) << "stays for a while";
    EXPECT_NEAR(ps.Particles().Positions[0].y, 0.1f, 0.01f);
    EXPECT_LT(glm::length(ps.Particles().Velocities[0]), 0.2f);
    // Landing cost half of its 3 s: it dies at about 1.5 s instead of 3 s.
    scene.Run(0.4f);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

TEST(ParticleCollision, BounceSendsParticlesBackUp) {
    ParticleScene scene;
    ParticleSystem& ps = DropOnGround(scene, {.bounce = 0.8f, .dampen = 0, .lifetimeLoss = 0});
    float highestAfterLanding = 0;
    bool landed = false;
    // Positions[0] is read after every frame, so the particle must live through the whole loop; a
    // lifetimeLoss of 0 keeps its 3 s intact.
    for (int frame = 0; frame < 120; ++frame) {
        scene.app.Frames(1);
        const float y = ps.Particles().Positions[0].y;
        EXPECT_GE(y, 0.1f - 1e-3f) << "never sinks into the ground";
        // Within 2 cm of the resting height counts as landed. Heights are tracked only from then
        // on, or the 2 m start would be taken for the rebound.
        landed = landed || y < 0.12f;
        if (landed) highestAfterLanding = std::max(highestAfterLanding, y);
    }
    // A rebound at 0.8 of the landing speed would rise 0.64 * 1.9 = 1.2 m, to about 1.3 m, well
    // inside both limits.
    EXPECT_GT(highestAfterLanding, 0.8f);
    EXPECT_LT(highestAfterLanding, 2.0f);
}

TEST(ParticleCollision, ParticlesLandOnRegisteredBoxes) {
    ParticleScene scene;
    auto world = std::make_shared<StaticParticleColliders>();
    // Far below the box, so a particle that missed the box would be near -8 m after 1.5 s and
    // could not pass for a landed one.
    world->AddGround(-10);
    world->AddBox({-1, 0, -1}, {1, 0.5f, 1});
    ParticleSystemSettings s = Quiet();
    s.GravityModifier = 1;
    s.Collision = {.Enabled = true, .World = world, .Bounce = 0, .Dampen = 1, .LifetimeLoss = 0, .RadiusScale = 1};
    scene.emitter.GetTransform().SetPosition({0.5f, 3, 0});
    ParticleSystem& ps = scene.Add(s);
    ps.Emit(1);
    scene.Run(1.5f);
    // The box top at 0.5 m plus a particle radius of 0.1 m.
    EXPECT_NEAR(ps.Particles().Positions[0].y, 0.6f, 0.01f);
}

}  // namespace
