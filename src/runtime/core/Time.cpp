/*
 * Keeps the frame clock in one file-local struct: BeginFrame advances it and the getters read it.
 * Fixed-rate work then catches up, as TakeFixedStep can be called until it returns false, each
 * true accounting for one step.
 */
#include "runtime/core/Time.h"

#include <algorithm>

namespace runtime {

namespace {
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double gameTime = 0;
    double realTime = 0;
    double fixedTime = 0;  // game time reached by fixed-rate callbacks
    long frameCount = 0;
    long timeScaleWrites = 0;
    int targetFrameRate = -1;
};
TimeState state;
}  // namespace

float Time::DeltaTime() { return state.deltaTime; }
float Time::UnscaledDeltaTime() { return state.unscaledDeltaTime; }
float Time::TimeScale() { return state.timeScale; }
void Time::SetTimeScale(float scale) {
    state.timeScale = std::max(0.0f, scale);
    ++state.timeScaleWrites;
}
long Time::TimeScaleWrites() { return state.timeScaleWrites; }
double Time::GameTime() { return state.gameTime; }
double Time::RealtimeSinceStartup() { return state.realTime; }
long Time::FrameCount() { return state.frameCount; }
int Time::TargetFrameRate() { return state.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { state.targetFrameRate = fps; }

void Time::BeginFrame(float realDt) {
    // The cap limits how many fixed steps a stall can owe: at scale 1, a 2 s frame counts as 1/3
    // s, or about 33 steps.
    state.unscaledDeltaTime = std::clamp(realDt, 0.0f, MaxFrameTime);
    state.deltaTime = state.unscaledDeltaTime * state.timeScale;
    state.gameTime += state.deltaTime;
    state.realTime += state.unscaledDeltaTime;
    ++state.frameCount;
}

void Time::Reset() { state = TimeState{}; }

bool Time::TakeFixedStep() {
    const double h = FixedDeltaTime();
    // The slack absorbs rounding in the two running sums. Leftover time carries over: 0.025 s of
    // game time yields two steps and keeps 0.005 s.
    if (state.fixedTime + h > state.gameTime + 1e-9) return false;
    state.fixedTime += h;
    return true;
}

}  // namespace runtime
