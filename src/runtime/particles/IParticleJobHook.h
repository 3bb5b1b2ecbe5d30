#pragma once
// Extra work a particle system runs on worker threads each frame (self-collision of blood, for
// one). The system calls Schedule right after its own update and Complete before it touches its
// particles again (next update, emission, read access, disable, destruction).
namespace runtime::particles {

struct ParticleData;

class IParticleJobHook {
public:
    virtual ~IParticleJobHook() = default;
    /// Start jobs over `particles`; they may change particle values, never Count. Main thread.
    virtual void Schedule(ParticleData& particles) = 0;
    /// Wait until every job Schedule started has finished. Main thread.
    virtual void Complete() = 0;
};

}  // namespace runtime::particles
