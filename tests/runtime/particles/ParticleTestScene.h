#pragma once
// A headless application with one particle system on an emitter object.
#include "fixtures/HeadlessApp.h"
#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/particles/ParticleSystem.h"

namespace particles_test {

using runtime::particles::ParticleSystem;
using runtime::particles::ParticleSystemSettings;

/// Settings that emit nothing by themselves: tests switch on what they look at.
inline ParticleSystemSettings Quiet() {
    ParticleSystemSettings s;
    s.Emission.RateOverTime = 0;
    s.StartSpeed = 0;
    s.StartLifetime = 100;
    s.StartSize = 0.2f;
    return s;
}

struct ParticleScene {
    fixtures::HeadlessApp app;
    runtime::Object& emitter = runtime::Object::Create("emitter");

    ParticleSystem& Add(ParticleSystemSettings settings) { return emitter.AddComponent<ParticleSystem>(std::move(settings)); }
    /// Advances game time by `seconds` in frames of 10 ms.
    void Run(float seconds) { app.Frames(std::lround(seconds / 0.01f), 0.01f); }
};

}  // namespace particles_test
