#pragma once
// What self-collision needs of the particle system on its object: the arrays, the collision
// settings, the job group the system completes before it touches its data again, and the hook
// raised once the system's own update work for the frame has been scheduled.
#include "game/effects/SelfCollisionParticles.h"
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace runtime {
class JobGroup;
}

class ISelfCollisionSource : public runtime::Component {
public:
    virtual int MaxParticles() const = 0;
    virtual float CollisionBounce() const = 0;       ///< restitution multiplier of collisions
    virtual float CollisionRadiusScale() const = 0;  ///< collision radius as a fraction of the size
    virtual float StartSizeMax() const = 0;          ///< upper value of the start size, m
    virtual SelfCollisionParticles Particles() = 0;
    virtual runtime::JobGroup& Jobs() = 0;
    virtual runtime::Event<>& OnUpdateJobScheduled() = 0;
};
