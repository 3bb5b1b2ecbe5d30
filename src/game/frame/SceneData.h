#pragma once
// The per-scene list of what the bootstrap brings up: top-level objects to activate, then
// components to receive OnAwake and OnStart, in stored order.
#include "game/frame/IOnAwake.h"
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"

#include <vector>

namespace Ragdolls::Engine::SceneManagement {

class SceneData : public runtime::Component {
public:
    std::vector<runtime::Ref<runtime::Component>> OnAwake;
    std::vector<runtime::Ref<runtime::Component>> OnStart;
    std::vector<runtime::Ref<runtime::Object>> ActiveGameObjects;
    runtime::Ref<runtime::Object> LoadingIndicator;
    static runtime::Ref<SceneData> _instance;

    /// `_instance` when alive, else the first SceneData of the loaded scenes (stored).
    static SceneData* FindInstance();
    /// The listed components that implement IOnAwake (or IOnStart), in stored order.
    static std::vector<runtime::Ref<runtime::Component>> GetOnAwake();
    static std::vector<runtime::Ref<runtime::Component>> GetOnStart();
    static std::vector<runtime::Ref<runtime::Object>> GetActiveGameObjects();
    /// Activates or deactivates every listed object.
    static void SetGameObjects(bool active);
    static void SetLoading(bool loading);

    /// Authoring step run by a scene builder once its objects exist: lists every IOnAwake and
    /// IOnStart component of the active objects and every active top-level object but this one.
    void Check();

protected:
    void Awake() override;
};

}  // namespace Ragdolls::Engine::SceneManagement
