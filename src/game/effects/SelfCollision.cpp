#include "game/effects/SelfCollision.h"

#include "runtime/jobs/JobArena.h"
#include "runtime/jobs/JobGroup.h"

#include <stdexcept>

void SelfCollision::OnEnable() {
    m_ParticleSystem = GetComponent<ISelfCollisionSource>();
    if (!m_ParticleSystem) throw std::logic_error("SelfCollision needs a particle system on its object");
    ISelfCollisionSource& system = *m_ParticleSystem;

    const int maxParticles = std::max(system.MaxParticles(), 0);
    m_SortKeys.assign(maxParticles, SortKey{});
    const int batches = (maxParticles + CollisionBatchSize - 1) / CollisionBatchSize;
    // Room for a few pairs per drop, so a settled pool does not grow the queue every frame.
    m_Collisions = std::make_unique<CollisionQueue>(batches, 4 * CollisionBatchSize);

    m_CacheJob.sortKeys = m_SortKeys;
    m_SortJob.sortKeys = m_SortKeys;
    m_CollisionJob.sortKeys = m_SortKeys;
    m_CollisionJob.collisions = m_Collisions.get();
    m_ApplyCollisionsJob.collisions = m_Collisions.get();
    m_CollisionJob.bounce = system.CollisionBounce();
    m_CollisionJob.radiusScale = system.CollisionRadiusScale();
    m_CollisionJob.maxDiameter = system.StartSizeMax() * system.CollisionRadiusScale();

    m_Hook = system.OnUpdateJobScheduled().Add([this] { OnParticleUpdateJobScheduled(); });
}

void SelfCollision::OnDisable() {
    if (ISelfCollisionSource* system = m_ParticleSystem.Get()) {
        system->OnUpdateJobScheduled().Remove(m_Hook);
        // A chain still running reads the arrays freed below.
        system->Jobs().Complete();
    }
    m_Hook = 0;
    m_ParticleSystem = nullptr;
    m_SortKeys = {};
    m_Collisions.reset();
    m_CacheJob = {};
    m_SortJob = {};
    m_CollisionJob = {};
    m_ApplyCollisionsJob = {};
    m_Particles = {};
}

void SelfCollision::OnParticleUpdateJobScheduled() {
    ISelfCollisionSource* system = m_ParticleSystem.Get();
    if (!system) return;
    m_CollisionJob.bounce = system->CollisionBounce();
    m_Particles = system->Particles();
    runtime::JobGroup& jobs = system->Jobs();
    // Only `this` is captured, so scheduling allocates no closure; the system completes the
    // chain before this component can be disabled or its arrays change.
    jobs.Schedule([this, &arena = jobs.Arena()] {
        RunJobs(m_CacheJob, m_SortJob, m_CollisionJob, m_ApplyCollisionsJob, m_Particles, arena);
    });
}
