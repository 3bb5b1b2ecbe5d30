#pragma once
// The ground outside the ring: a live body part touching it fails its fighter. A cut-off limb
// lying out there does not count against its former owner.
#include "runtime/core/Component.h"
#include "runtime/physics/Collision.h"

namespace Assets::Scripts {

class DisqualificationTrigger : public runtime::Component, public runtime::physics::ICollisionHandler {
public:
    void OnCollisionEnter(const runtime::physics::Collision& collision) override;
};

}  // namespace Assets::Scripts
