/*
 * While enabled it runs on every clock update and measures the distance from the last capture's
 * place, not from the last frame, so slow movement adds up until it triggers a capture.
 */
#include "game/match/ReflectionProbeUpdater.h"

#include "game/frame/Clock.h"
#include "runtime/render/ReflectionProbe.h"

namespace Ragdolls::Engine::Snippets {

void ReflectionProbeUpdater::OnEnable() {
    _onUpdate = Clock::OnUpdate.Add([this] { OnUpdate(); });
    _probe = GetComponent<runtime::render::ReflectionProbe>();
}

void ReflectionProbeUpdater::OnDisable() { Clock::OnUpdate.Remove(_onUpdate); }

void ReflectionProbeUpdater::OnUpdate() {
    const runtime::Vector3 position = GetTransform().Position();
    const runtime::Vector3 moved = position - _lastPosition;
    // Squared lengths are compared, so no root is needed: a move of 0.7 m gives 0.49 and waits,
    // 0.8 m gives 0.64 and captures.
    if (glm::dot(moved, moved) <= 0.5f) return;
    if (_probe) _probe->RenderProbe();
    _lastPosition = position;
}

}  // namespace Ragdolls::Engine::Snippets
