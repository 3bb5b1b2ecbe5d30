/*
 * Turns frame time into physics steps and tells listeners about them. Update passes the RunUpdate
 * and Ready gates, steps the world, then raises OnUpdate, so its listeners see the stepped state.
 * Time too short for a step collects in _physicsTimeBuffer across frames.
 */
#include "game/frame/Clock.h"

#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/physics/World.h"

namespace Ragdolls::Engine {

using runtime::Time;

runtime::Event<> Clock::OnUpdate;
runtime::Event<> Clock::OnFixedUpdate;
runtime::Event<float> Clock::OnPrePhysics;
runtime::Event<float> Clock::OnPostPhysics;
bool Clock::RunUpdate = true;
runtime::Ref<Clock> Clock::_instance;

static constexpr const char* Tag = "clock";

Clock* Clock::Init(int targetFrameRate) {
    if (!_instance) {
        // The physics world never simulates by itself: only SimulatePhysics steps it.
        runtime::Object& ticker = runtime::Object::Create("Ticker");
        runtime::Object::DontDestroyOnLoad(ticker);
        _instance = &ticker.AddComponent<Clock>();
        SetTargetFrameRate(targetFrameRate);
        _instance->_targetFrameRate = targetFrameRate;
    }
    return _instance.Get();
}

int Clock::TargetFrameRate() { return Time::TargetFrameRate(); }

void Clock::SetTargetFrameRate(int fps) {
    Time::SetTargetFrameRate(fps);
    if (Clock* clock = _instance.Get()) {
        clock->_targetFrameRate = fps;
        clock->Ready = false;
    }
}

void Clock::SimulatePhysics(float timeStep) {
    OnPrePhysics.RaiseGuarded(Tag, timeStep);
    runtime::physics::World::Instance().Step(timeStep);
    OnPostPhysics.RaiseGuarded(Tag, timeStep);
}

void Clock::Update() {
    if (!RunUpdate) return;
    const float dt = Time::DeltaTime();
    if (!Ready) {
        // This frame's time is dropped and OnUpdate is not raised, so a long frame before
        // re-arming causes no burst of steps.
        if (dt > 0) Ready = true;
        return;
    }
    if (dt > 0) {
        // With h = 0.02 and dt = 0.055, two steps run and about 0.015 is left for the buffer. The
        // fixed step must be positive, or t would never shrink.
        for (float t = dt; t > 0; t -= Time::FixedDeltaTime()) {
            const float h = Time::FixedDeltaTime();
            if (t >= h) {
                SimulatePhysics(h);
            } else {
                _physicsTimeBuffer += t;
                // A buffer of 0.01 plus 0.015 exceeds 0.02, so one more step runs and 0.005 stays.
                if (_physicsTimeBuffer > h) {
                    SimulatePhysics(h);
                    _physicsTimeBuffer -= h;
                }
            }
        }
    }
    OnUpdate.RaiseGuarded(Tag);
}

void Clock::FixedUpdate() {
    // Unlike Update, this does not wait for Ready.
    if (RunUpdate) OnFixedUpdate.RaiseGuarded(Tag);
}

}  // namespace Ragdolls::Engine
