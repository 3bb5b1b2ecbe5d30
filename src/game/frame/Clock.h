#pragma once
// The single driver of the game loop. Once per rendered frame it turns the frame's scaled time
// into whole physics steps of the fixed length h, each wrapped in OnPrePhysics / OnPostPhysics,
// then raises OnUpdate. Nothing in the game runs on the engine's own per-frame callbacks.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace Ragdolls::Engine {

class Clock : public runtime::Component {
public:
    using VoidDelegate = std::function<void()>;
    using PhysicsDelegate = std::function<void(float timeStep)>;

    static runtime::Event<> OnUpdate;                ///< once per frame, after its steps
    static runtime::Event<> OnFixedUpdate;           ///< at each fixed-rate callback
    static runtime::Event<float> OnPrePhysics;       ///< before each step (step length, s)
    static runtime::Event<float> OnPostPhysics;      ///< after each step (step length, s)
    /// Master switch: while false the clock steps nothing and raises nothing.
    static bool RunUpdate;
    static runtime::Ref<Clock> _instance;

    /// Creates the clock on a persistent "Ticker" object the first time; later calls change nothing.
    static Clock* Init(int targetFrameRate);
    /// The platform's frame-rate target. Writing it also re-arms a live clock (clears Ready).
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// One physics step of exactly `timeStep` seconds: OnPrePhysics, world step, OnPostPhysics.
    static void SimulatePhysics(float timeStep);

    /// False after creation and after every frame-rate change: the next frame with positive
    /// elapsed time only re-arms the clock.
    bool Ready = false;
    float PhysicsTimeBuffer() const { return _physicsTimeBuffer; }
    int StoredTargetFrameRate() const { return _targetFrameRate; }

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    int _targetFrameRate = 0;
    float _physicsTimeBuffer = 0;  // leftover game time below one step, s
};

}  // namespace Ragdolls::Engine
