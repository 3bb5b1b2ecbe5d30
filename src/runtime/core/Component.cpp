/*
 * Turns changes in enabled state and object activity into hook calls. SetEnabled calls
 * RefreshLive, as does Object on activation changes and attachment; it compares the wanted state
 * with _live and calls OnEnable or OnDisable only when they differ. Routines go to the shared
 * RoutineRunner with this component as their owner.
 */
#include "runtime/core/Component.h"

#include "runtime/core/Log.h"
#include "runtime/core/RoutineRunner.h"
#include "runtime/core/SceneManager.h"

namespace runtime {

Transform& Component::GetTransform() const { return _object->GetTransform(); }
const std::string& Component::Name() const { return _object->Name(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshLive();
}

void Component::RefreshLive() {
    if (SceneManager::IsBuilding()) return;  // the builder's objects wake together when it returns
    const bool objectActive = _object->ActiveInHierarchy() && !_object->IsDestroying();
    if (objectActive && !_awoken) {
        _awoken = true;
        Log::Guarded("component", [&] { Awake(); });
    }
    // _enabled is read after Awake, so a component that disables itself there gets no OnEnable.
    const bool live = _enabled && objectActive;
    // Tests the object alone: disabling just the component leaves its routines running.
    if (!objectActive) RoutineRunner::Instance().StopAll(*this);
    if (live == _live) return;
    _live = live;
    if (live) {
        Log::Guarded("component", [&] { OnEnable(); });
        if (!_started) SceneManager::Instance().QueueStart(*this);
    } else {
        Log::Guarded("component", [&] { OnDisable(); });
    }
}

RoutineId Component::StartRoutine(Routine routine) { return RoutineRunner::Instance().Start(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { RoutineRunner::Instance().Stop(id); }
void Component::StopAllRoutines() { RoutineRunner::Instance().StopAll(*this); }

}  // namespace runtime
