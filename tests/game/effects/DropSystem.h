#pragma once
// A particle system reduced to what self-collision reads: drops in plain arrays, collision
// settings, a job group on a chosen arena, and the hook raised by Step().
#include "game/effects/ISelfCollisionSource.h"
#include "runtime/jobs/JobGroup.h"

#include <vector>

namespace fixtures {

class DropSystem : public ISelfCollisionSource {
public:
    explicit DropSystem(runtime::JobArena& arena, int maxParticles = 16) : Max(maxParticles), _jobs(arena) {}

    std::vector<runtime::Vector3> Positions;   ///< m
    std::vector<runtime::Vector3> Velocities;  ///< m/s
    std::vector<float> Sizes;                  ///< diameters, m
    int Max;
    float Bounce = 0;
    float RadiusScale = 1;
    float SizeMax = 0.1f;  ///< m

    void AddDrop(runtime::Vector3 position, runtime::Vector3 velocity, float size) {
        Positions.push_back(position);
        Velocities.push_back(velocity);
        Sizes.push_back(size);
    }
    /// The system's update: raises the hook, then completes the jobs as before reusing its data.
    void Step() {
        _onScheduled.Raise();
        _jobs.Complete();
    }

    int MaxParticles() const override { return Max; }
    float CollisionBounce() const override { return Bounce; }
    float CollisionRadiusScale() const override { return RadiusScale; }
    float StartSizeMax() const override { return SizeMax; }
    SelfCollisionParticles Particles() override {
        return {static_cast<int>(Positions.size()), Positions.data(), Velocities.data(), Sizes.data(), 1};
    }
    runtime::JobGroup& Jobs() override { return _jobs; }
    runtime::Event<>& OnUpdateJobScheduled() override { return _onScheduled; }

private:
    runtime::JobGroup _jobs;
    runtime::Event<> _onScheduled;
};

}  // namespace fixtures
