/*
 * Separates overlapping particles and exchanges momentum between those that close in on each
 * other. RunJobs chains four steps: cache X keys, sort them, sweep along X for contacts, apply the
 * results. The sweep only reads the particle arrays, so its batches can run side by side;
 * corrections wait in the queue until the single apply step writes them.
 */
#include "game/effects/SelfCollision.h"

#include "runtime/jobs/JobArena.h"

#include <algorithm>
#include <cmath>

using runtime::Vector3;

namespace {

constexpr float SphereVolumeFactor = 4.1887903f;  // 4π/3

// The first entries of the key array that belong to living particles; a count above the
// array's length (the maximum raised while enabled) leaves the extra particles out.
int LivingCount(const SelfCollisionParticles& particles, std::span<const SelfCollision::SortKey> keys) {
    return std::clamp(particles.Count, 0, static_cast<int>(keys.size()));
}

// Rounds up so a partial last batch still runs: 130 items in batches of 64 give 193 / 64 = 3, and
// a count of 0 gives no batch.
int BatchCount(int count, int batchSize) { return (count + batchSize - 1) / batchSize; }

// A drop's mass is its volume, 1/m³.
float InverseMass(float radius) { return 1.0f / (SphereVolumeFactor * radius * radius * radius); }

}  // namespace

// Copies position and velocity, so the sweep can shift its drop without touching the shared
// arrays.
SelfCollision::Drop SelfCollision::DropOf(const SelfCollisionParticles& particles, int k, float radiusScale) {
    return {k, particles.Positions[k], particles.Velocities[k], particles.Sizes[k] * 0.5f * radiusScale};
}

SelfCollision::Contact SelfCollision::Collide(Drop& a, const SelfCollisionParticles& particles, int b,
                                              float radiusScale, float bounce, Collision& record) {
    const float radiusB = particles.Sizes[b] * 0.5f * radiusScale;
    const float reach = a.Radius + radiusB;
    const Vector3 offset = a.Position - particles.Positions[b];
    const float distanceSquared = glm::dot(offset, offset);
    // Exact touching counts as apart, and so does a NaN distance, because the comparison is
    // negated.
    if (!(distanceSquared < reach * reach)) return Contact::Apart;
    // A drop without size has no mass to weigh, and coincident drops have no direction to be
    // pushed along; their own velocities part them.
    if (a.Radius <= 0 || radiusB <= 0 || distanceSquared == 0) return Contact::Apart;

    const float distance = std::sqrt(distanceSquared);
    // Points from b to a with the length of the overlap: a reach of 1.0 and a distance of 0.6 give
    // a push 0.4 long.
    const Vector3 push = offset * ((reach - distance) / distance);
    const float inverseMassA = InverseMass(a.Radius);
    const float inverseMassB = InverseMass(radiusB);
    const float total = inverseMassA + inverseMassB;
    // The lighter drop moves more: radii 1 and 2 have inverse masses in the ratio 8:1, so a takes
    // 8/9 of the push and b 1/9.
    const float shareA = inverseMassA / total;
    const float shareB = inverseMassB / total;
    // Later partners in the same sweep are tested against this shifted position.
    a.Position += shareA * push;

    const Vector3 normal = glm::normalize(push);
    const float approach = glm::dot(a.Velocity - particles.Velocities[b], normal);
    // Zero approach goes on: the impulse is then zero, but the overlap is still recorded.
    if (approach > 0) return Contact::Separating;

    // With an approach of -2 and a bounce of 0.5 the relative velocity changes by 3, leaving the
    // pair parting at 1.
    const float impulse = -approach * (bounce + 1) / total;
    // Stores differences, not final values, so a particle with several contacts can sum them.
    record = {a.Index, shareA * push, inverseMassA * impulse * normal,
              b,       -shareB * push, -inverseMassB * impulse * normal};
    return Contact::Approaching;
}

void SelfCollision::CacheJob::Execute(const SelfCollisionParticles& particles, int batch) const {
    const int end = std::min(LivingCount(particles, sortKeys), (batch + 1) * CacheBatchSize);
    for (int k = batch * CacheBatchSize; k < end; ++k) sortKeys[k] = {particles.Positions[k].x, k};
}

void SelfCollision::SortJob::Execute(const SelfCollisionParticles& particles) const {
    // Sorts just the living prefix, which keeps stale keys behind it out of the sweep.
    std::sort(sortKeys.begin(), sortKeys.begin() + LivingCount(particles, sortKeys));
}

void SelfCollision::CollisionJob::Execute(const SelfCollisionParticles& particles, int batch) const {
    const int n = LivingCount(particles, sortKeys);
    const int end = std::min(n, (batch + 1) * CollisionBatchSize);
    // The batch number selects the segment, so the queue needs at least as many segments as there
    // are batches; at() throws otherwise.
    const CollisionQueue::ParallelWriter writer = collisions->AsParallelWriter(batch);
    Collision record;
    for (int i = batch * CollisionBatchSize; i < end; ++i) {
        Drop drop = DropOf(particles, sortKeys[i].Index, radiusScale);
        // Starting at i + 1 meets each pair once; running to n instead of end also finds partners
        // in later batches.
        for (int j = i + 1; j < n; ++j) {
            const int b = sortKeys[j].Index;
            const Contact contact = Collide(drop, particles, b, radiusScale, bounce, record);
            if (contact == Contact::Approaching) writer.Enqueue(record);
            // Sorted by X: once a drop that misses is farther along X than any two radii
            // reach, every later one is too.
            if (contact == Contact::Apart && particles.Positions[b].x - drop.Position.x > maxDiameter) break;
        }
    }
}

void SelfCollision::ApplyCollisionsJob::Execute(const SelfCollisionParticles& particles) const {
    // Runs as one batch because records from different batches may name the same particle.
    collisions->Drain([&](const Collision& c) {
        particles.Positions[c.Index] += c.DeltaPosition;
        particles.Velocities[c.Index] += c.DeltaVelocity;
        particles.Positions[c.Index2] += c.DeltaPosition2;
        particles.Velocities[c.Index2] += c.DeltaVelocity2;
    });
}

void SelfCollision::RunJobs(const CacheJob& cache, const SortJob& sort, const CollisionJob& collide,
                            const ApplyCollisionsJob& apply, const SelfCollisionParticles& particles,
                            runtime::JobArena& arena) {
    const int n = LivingCount(particles, cache.sortKeys);
    // Each step needs the finished output of the one before. The lambdas refer to this call's
    // arguments and must not outlive it.
    const runtime::JobStep steps[] = {
        {BatchCount(n, CacheBatchSize), [&](int batch) { cache.Execute(particles, batch); }},
        {1, [&](int) { sort.Execute(particles); }},
        {BatchCount(n, CollisionBatchSize), [&](int batch) { collide.Execute(particles, batch); }},
        {1, [&](int) { apply.Execute(particles); }},
    };
    arena.RunSteps(steps);
}
