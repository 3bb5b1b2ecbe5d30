#pragma once
// Scenes registered by name with a builder, loaded one at a time, plus the persistent scene of
// objects that survive loads. Owns the object lifecycle: deferred destruction, pending Start
// calls and the per-frame component walks the application drives.
#include "runtime/core/Ref.h"
#include "runtime/core/Scene.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class Component;
class Object;

/// A scene load in progress. Progress runs 0..1; with `AllowSceneActivation` false the load
/// stops at 0.9 until it is set true.
struct AsyncOperation {
    float Progress = 0;
    bool IsDone = false;
    bool AllowSceneActivation = true;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    /// The live instance (owned by the application).
    static SceneManager& Instance();

    /// Registers a scene; its build index is the registration order.
    static void Register(std::string name, Builder builder);
    static int SceneCount();
    static const std::string& SceneName(int buildIndex);

    /// Loads at the end of this frame: the active scene's objects are destroyed, the builder
    /// runs, then the new objects wake. Unknown names throw std::invalid_argument.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    /// Like LoadScene, spread over frames with progress.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& ActiveScene();
    static Scene& PersistentScene();
    /// True while a builder runs: wake-up calls wait until it returns.
    static bool IsBuilding();

    /// Every object of every loaded scene (persistent scene last).
    static void ForEachObject(const std::function<void(Object&)>& visit);

    // Driven by the application's frame.
    void RunPendingStarts();
    void FixedUpdateAll();
    void UpdateAll();
    void LateUpdateAll();
    void FlushDestroyed();
    void ProcessLoads();
    /// Destroys every object now, persistent ones included (application shutdown).
    void DestroyEverything();

    // Lifecycle bookkeeping used by Object and Component.
    void QueueStart(Component& component);
    void QueueDestroy(Object& object);
    void QueueDestroy(Component& component);

private:
    struct Registration {
        std::string name;
        Builder builder;
    };
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;
        int framesWaited = 0;
    };
    int IndexOf(std::string_view name) const;
    void Load(int buildIndex);
    static void DestroyObjectNow(Object& object);
    template <class Hook> void ForEachLiveComponent(Hook hook);

    std::vector<Registration> _registry;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _persistent;
    std::vector<PendingLoad> _loads;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<Object>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    bool _building = false;
    static SceneManager* s_instance;
};

}  // namespace runtime

