#include "game/effects/SelfCollision.h"

#include "runtime/jobs/JobArena.h"
#include "runtime/jobs/JobGroup.h"
#include "runtime/particles/ParticleSystem.h"

#include <stdexcept>

SelfCollision::SelfCollision(runtime::JobArena& arena) : _arena(arena), _jobs(std::make_unique<runtime::JobGroup>(arena)) {}

SelfCollision::SelfCollision() : SelfCollision(runtime::JobArena::Default()) {}

SelfCollision::~SelfCollision() = default;

void SelfCollision::OnEnable() {
    m_ParticleSystem = GetComponent<runtime::particles::ParticleSystem>();
    if (!m_ParticleSystem) throw std::logic_error("SelfCollision needs a particle system on its object");
    const runtime::particles::ParticleSystemSettings& settings = m_ParticleSystem->Settings();

    const int maxParticles = std::max(settings.MaxParticles, 0);
    m_SortKeys.assign(maxParticles, SortKey{});
    const int batches = (maxParticles + CollisionBatchSize - 1) / CollisionBatchSize;
    // Room for a few pairs per drop, so a settled pool does not grow the queue every frame.
    m_Collisions = std::make_unique<CollisionQueue>(batches, 4 * CollisionBatchSize);

    m_CacheJob.sortKeys = m_SortKeys;
    m_SortJob.sortKeys = m_SortKeys;
    m_CollisionJob.sortKeys = m_SortKeys;
    m_CollisionJob.collisions = m_Collisions.get();
    m_ApplyCollisionsJob.collisions = m_Collisions.get();
    m_CollisionJob.bounce = settings.Collision.Bounce;
    m_CollisionJob.radiusScale = settings.Collision.RadiusScale;
    m_CollisionJob.maxDiameter = settings.StartSize.Max * settings.Collision.RadiusScale;

    m_ParticleSystem->SetJobHook(this);
}

void SelfCollision::OnDisable() {
    // The system completes a chain still running before it lets go of the hook.
    if (m_ParticleSystem) m_ParticleSystem->SetJobHook(nullptr);
    _jobs->Complete();
    m_ParticleSystem = nullptr;
    m_SortKeys = {};
    m_Collisions.reset();
    m_CacheJob = {};
    m_SortJob = {};
    m_CollisionJob = {};
    m_ApplyCollisionsJob = {};
    m_Particles = {};
}

void SelfCollision::Schedule(runtime::particles::ParticleData& particles) {
    if (!m_ParticleSystem || !m_Collisions) return;
    _jobs->Complete();  // the system completes before it updates; this keeps a stray call safe too
    m_CollisionJob.bounce = m_ParticleSystem->Settings().Collision.Bounce;
    m_Particles = {particles.Count, particles.Positions.data(), particles.Velocities.data(), particles.Sizes.data()};
    // Only `this` is captured, so scheduling allocates no closure; the system completes the
    // chain before this component can be disabled or the arrays change.
    _jobs->Schedule([this] { RunJobs(m_CacheJob, m_SortJob, m_CollisionJob, m_ApplyCollisionsJob, m_Particles, _arena); });
}

void SelfCollision::Complete() { _jobs->Complete(); }
