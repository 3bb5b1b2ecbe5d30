/*
 * Rewrites the text on every clock update while enabled.
 */
#include "game/match/FPSCounter.h"

#include "game/frame/Clock.h"
#include "runtime/core/Time.h"
#include "runtime/ui/Text.h"

#include <cmath>

namespace Assets::Scripts {

using Ragdolls::Engine::Clock;

// For example, 0.03 s gives 33.3, shown as "33 FPS".
std::string FPSCounter::Format(float realFrameTime) { return std::to_string(std::lround(1.0f / realFrameTime)) + " FPS"; }

void FPSCounter::OnEnable() { _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); }); }

void FPSCounter::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

void FPSCounter::OnUpdate() {
    const float dt = runtime::Time::UnscaledDeltaTime();
    // A zero frame time would divide by zero, so the last text stays.
    if (Text && dt > 0) Text->SetText(Format(dt));
}

}  // namespace Assets::Scripts
