#pragma once
// Lets the viewer walk the render demo's camera around the ring: drag with the pointer (or hold
// the arrow keys) to circle, Escape quits.
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace Scenes {

class RenderDemoOrbit : public runtime::Component {
public:
    runtime::Vector3 Target{0, 0.75f, 0};  ///< m
    float Distance = 9.0f;                 ///< m from the target
    float Height = 3.25f;                  ///< m above the target
    float Yaw = -4;                        ///< degrees about the target; 0 looks along +z
    float KeySpeed = 60;                   ///< degrees per second with the arrow keys

protected:
    void Start() override { Place(); }
    void Update() override;

private:
    void Place();
};

}  // namespace Scenes
