#pragma once
// Makes the particles of one particle system collide with each other, so that blood drops pool
// and push apart instead of passing through one another. After the particle system has
// scheduled its own update, four jobs run on worker threads: cache a sort key per particle,
// sort the keys along X, sweep the sorted keys for overlapping pairs and their corrections,
// apply the corrections. A drop's mass is its volume; approaching pairs exchange an impulse
// with the particle system's bounce as restitution.
#include "game/effects/SelfCollisionParticles.h"
#include "game/effects/SelfCollisionQueue.h"
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"
#include "runtime/particles/IParticleJobHook.h"

#include <memory>
#include <span>
#include <vector>

namespace runtime {
class JobArena;
class JobGroup;
}  // namespace runtime
namespace runtime::particles {
class ParticleSystem;
}

class SelfCollision : public runtime::Component, public runtime::particles::IParticleJobHook {
public:
    /// The jobs run on `arena`'s workers (every core by default).
    explicit SelfCollision(runtime::JobArena& arena);
    SelfCollision();
    ~SelfCollision() override;

    struct SortKey {
        float Key = 0;  ///< the particle's X position when the keys were cached, m
        int Index = 0;  ///< the particle's index in the particle arrays
        bool operator<(const SortKey& other) const { return Key < other.Key; }
    };

    /// The correction of one colliding pair: the deltas are added to each particle.
    struct Collision {
        int Index = 0;
        runtime::Vector3 DeltaPosition{0};  ///< m
        runtime::Vector3 DeltaVelocity{0};  ///< m/s
        int Index2 = 0;
        runtime::Vector3 DeltaPosition2{0};  ///< m
        runtime::Vector3 DeltaVelocity2{0};  ///< m/s
    };
    using CollisionQueue = SelfCollisionQueue<Collision>;

    static constexpr int CacheBatchSize = 2048;      ///< particles per batch of key caching
    static constexpr int CollisionBatchSize = 1024;  ///< sorted positions per batch of the pair search

    /// Job 1, parallel over particles: entry k of the keys := (x of particle k, k).
    struct CacheJob {
        std::span<SortKey> sortKeys;
        void Execute(const SelfCollisionParticles& particles, int batch) const;
    };
    /// Job 2, single: sorts the keys of the living particles by X.
    struct SortJob {
        std::span<SortKey> sortKeys;
        void Execute(const SelfCollisionParticles& particles) const;
    };
    /// Job 3, parallel over sorted positions: finds the overlaps of each drop with the drops
    /// after it in X order and queues their corrections.
    struct CollisionJob {
        std::span<const SortKey> sortKeys;
        CollisionQueue* collisions = nullptr;
        float bounce = 0;       ///< restitution multiplier
        float radiusScale = 1;  ///< collision radius as a fraction of half the size
        float maxDiameter = 0;  ///< largest collision diameter, m: the sweep's cut-off along X
        void Execute(const SelfCollisionParticles& particles, int batch) const;
    };
    /// Job 4, single: adds every queued correction to the particles, in queue order.
    struct ApplyCollisionsJob {
        CollisionQueue* collisions = nullptr;
        void Execute(const SelfCollisionParticles& particles) const;
    };

    /// The drop whose pairs are being searched, with its position corrected pair by pair.
    struct Drop {
        int Index = 0;
        runtime::Vector3 Position{0};  ///< m
        runtime::Vector3 Velocity{0};  ///< m/s
        float Radius = 0;              ///< collision radius, m
    };
    enum class Contact { Apart, Separating, Approaching };
    /// Drop k of the particles, with its collision radius.
    static Drop DropOf(const SelfCollisionParticles& particles, int k, float radiusScale);
    /// Drop `a` against particle b: when they overlap, moves a.Position by a's share of the
    /// push apart, and when they approach also fills `record` with both corrections.
    static Contact Collide(Drop& a, const SelfCollisionParticles& particles, int b, float radiusScale, float bounce,
                           Collision& record);

    /// The four jobs in order on `arena`, each after the one before; returns when all are done.
    static void RunJobs(const CacheJob& cache, const SortJob& sort, const CollisionJob& collide,
                        const ApplyCollisionsJob& apply, const SelfCollisionParticles& particles,
                        runtime::JobArena& arena);

    /// Called by the particle system right after its own update: starts the chain over `particles`.
    void Schedule(runtime::particles::ParticleData& particles) override;
    /// Called by the particle system before it touches its particles again.
    void Complete() override;

    /// The key array (empty while disabled).
    std::span<const SortKey> SortKeys() const { return m_SortKeys; }
    /// Whether the correction queue exists (it does while enabled).
    bool HasCollisionQueue() const { return m_Collisions != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::JobArena& _arena;
    std::unique_ptr<runtime::JobGroup> _jobs;  ///< the chain in flight
    runtime::Ref<runtime::particles::ParticleSystem> m_ParticleSystem;
    CacheJob m_CacheJob;
    SortJob m_SortJob;
    CollisionJob m_CollisionJob;
    ApplyCollisionsJob m_ApplyCollisionsJob;
    SelfCollisionParticles m_Particles;  ///< the arrays of the chain in flight
    std::vector<SortKey> m_SortKeys;
    std::unique_ptr<CollisionQueue> m_Collisions;
};
