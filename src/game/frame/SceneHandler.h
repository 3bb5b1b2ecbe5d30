#pragma once
// Brings a scene up over several frames while holding the clock: listed objects one per frame,
// then each OnAwake, then each OnStart, one per frame; only then does the clock run.
#include "runtime/core/Component.h"

namespace Ragdolls::Engine::SceneManagement {

class SceneHandler : public runtime::Component {
public:
    static runtime::Ref<SceneHandler> _instance;

    /// Creates the persistent "SceneHandler" the first time, then starts a bootstrap run.
    static SceneHandler* Init();
    /// Calls Init() (so it starts a run) and tells whether the handler is alive.
    static bool Initialized();
    /// Starts another bootstrap run on this handler.
    void InitScene();

private:
    runtime::Routine TimeSlicedInit();
};

}  // namespace Ragdolls::Engine::SceneManagement
