/*
 * Runs the scene bootstrap as a coroutine on a persistent object. Init and InitScene each start a
 * run, which stops the clock, works through the lists from SceneData and releases the clock at the
 * end.
 */
#include "game/frame/SceneHandler.h"

#include "game/frame/Clock.h"
#include "game/frame/SceneData.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"

namespace Ragdolls::Engine::SceneManagement {

using runtime::Object;

runtime::Ref<SceneHandler> SceneHandler::_instance;

SceneHandler* SceneHandler::Init() {
    if (!_instance) {
        Object& holder = Object::Create("SceneHandler");
        Object::DontDestroyOnLoad(holder);
        _instance = &holder.AddComponent<SceneHandler>();
    }
    _instance->StartRoutine(_instance->TimeSlicedInit());
    return _instance.Get();
}

bool SceneHandler::Initialized() { return Init() != nullptr && static_cast<bool>(_instance); }

void SceneHandler::InitScene() { StartRoutine(TimeSlicedInit()); }

runtime::Routine SceneHandler::TimeSlicedInit() {
    SceneData::SetLoading(true);
    const int oldFrameLimit = Clock::TargetFrameRate();
    Clock::SetTargetFrameRate(300);
    // Keeps physics steps and clock events away from a half-built scene during the waits below.
    Clock::RunUpdate = false;

    // The returned copy lives for the whole loop, across its waits. An empty entry still costs a
    // frame.
    for (const runtime::Ref<Object>& object : SceneData::GetActiveGameObjects()) {
        if (object) object->SetActive(true);
        co_await runtime::EndOfFrame{};
    }
    // Entries are re-checked at each call: one may have been destroyed while we waited.
    for (const runtime::Ref<runtime::Component>& entry : SceneData::GetOnAwake()) {
        if (auto* component = dynamic_cast<IOnAwake*>(entry.Get()))
            runtime::Log::Guarded("scene", [&] { component->OnAwake(); });
        co_await runtime::EndOfFrame{};
    }
    for (const runtime::Ref<runtime::Component>& entry : SceneData::GetOnStart()) {
        if (auto* component = dynamic_cast<IOnStart*>(entry.Get()))
            runtime::Log::Guarded("scene", [&] { component->OnStart(); });
        co_await runtime::EndOfFrame{};
    }

    Clock::SetTargetFrameRate(oldFrameLimit);
    Clock::Init(300);
    // Ready is false at this point, so the first frame with positive time only re-arms the clock.
    Clock::RunUpdate = true;
    // The loading indicator stays up until a fixed update has come after the clock's release.
    co_await runtime::WaitForFixedUpdate{};
    SceneData::SetLoading(false);
}

}  // namespace Ragdolls::Engine::SceneManagement
