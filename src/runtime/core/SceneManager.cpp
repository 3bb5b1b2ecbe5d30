/*
 * Keeps the active and the persistent scene and runs the object lifecycle for the application's
 * frame. Loads, Start calls and destructions are queued first and carried out by ProcessLoads,
 * RunPendingStarts and FlushDestroyed, so a hook can ask for them during a walk without removing
 * objects under it. Objects and components are queued as Refs, since a target may be gone when its
 * queue is drained. Flushing, loading and shutdown all free objects through DestroyObjectNow.
 */
#include "runtime/core/SceneManager.h"

#include "runtime/core/Component.h"
#include "runtime/core/Log.h"
#include "runtime/core/Object.h"
#include "runtime/core/RoutineRunner.h"

#include <stdexcept>

namespace runtime {

SceneManager* SceneManager::s_instance = nullptr;

// The empty active scene keeps the walks from meeting a null pointer before the first load.
SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("", -1)), _persistent(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    s_instance = this;
}

SceneManager::~SceneManager() {
    // Comes before s_instance is cleared, so OnDestroy hooks can still reach Instance().
    DestroyEverything();
    if (s_instance == this) s_instance = nullptr;
}

SceneManager& SceneManager::Instance() {
    if (!s_instance) throw std::logic_error("no SceneManager: create an Application first");
    return *s_instance;
}

void SceneManager::Register(std::string name, Builder builder) {
    Instance()._registry.push_back({std::move(name), std::move(builder)});
}

int SceneManager::SceneCount() { return static_cast<int>(Instance()._registry.size()); }

const std::string& SceneManager::SceneName(int buildIndex) { return Instance()._registry.at(buildIndex).name; }

int SceneManager::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _registry.size(); ++i)
        if (_registry[i].name == name) return static_cast<int>(i);
    throw std::invalid_argument(fmt::format("no scene named \"{}\" is registered", name));
}

void SceneManager::LoadScene(std::string_view name) {
    SceneManager& self = Instance();
    // The name is resolved now, so an unknown one throws to the caller and not at the end of the
    // frame.
    self._loads.push_back({self.IndexOf(name), nullptr});
}

void SceneManager::LoadScene(int buildIndex) {
    SceneManager& self = Instance();
    if (buildIndex < 0 || buildIndex >= SceneCount())
        throw std::invalid_argument(fmt::format("no scene has build index {}", buildIndex));
    self._loads.push_back({buildIndex, nullptr});
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    return LoadSceneAsync(Instance().IndexOf(name));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    SceneManager& self = Instance();
    if (buildIndex < 0 || buildIndex >= SceneCount())
        throw std::invalid_argument(fmt::format("no scene has build index {}", buildIndex));
    auto operation = std::make_shared<AsyncOperation>();
    self._loads.push_back({buildIndex, operation});
    return operation;
}

Scene& SceneManager::ActiveScene() { return *Instance()._active; }
Scene& SceneManager::PersistentScene() { return *Instance()._persistent; }
bool SceneManager::IsBuilding() { return s_instance && s_instance->_building; }

void SceneManager::ForEachObject(const std::function<void(Object&)>& visit) {
    SceneManager& self = Instance();
    for (Scene* scene : {self._active.get(), self._persistent.get()}) {
        const auto& objects = scene->Objects();
        // Size and element are read anew at each step: a visit may create objects, which can
        // reallocate the vector, and those are visited too.
        for (std::size_t i = 0; i < objects.size(); ++i) visit(*objects[i]);
    }
}

template <class Hook> void SceneManager::ForEachLiveComponent(Hook hook) {
    for (Scene* scene : {_active.get(), _persistent.get()}) {
        const auto& objects = scene->Objects();
        for (std::size_t i = 0; i < objects.size(); ++i) {
            Object& o = *objects[i];
            // An object queued for destruction gets no more hooks from this walk, though it stays
            // listed until the flush.
            if (!o.ActiveInHierarchy() || o.IsDestroying()) continue;
            const auto& components = o.Components();
            for (std::size_t j = 0; j < components.size(); ++j)
                if (components[j]->IsActiveAndEnabled()) Log::Guarded("component", [&] { hook(*components[j]); });
        }
    }
}

void SceneManager::QueueStart(Component& component) { _pendingStart.emplace_back(&component); }

void SceneManager::RunPendingStarts() {
    while (!_pendingStart.empty()) {
        // Start may queue more components; they go into the emptied member and run in the next
        // turn of the loop, within this call.
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStart);
        for (const Ref<Component>& ref : batch) {
            Component* c = ref.Get();
            // An inactive component leaves the queue here, so it needs another QueueStart to be
            // started later.
            if (!c || c->_started || !c->IsActiveAndEnabled()) continue;
            c->_started = true;
            Log::Guarded("component", [&] { c->Start(); });
        }
    }
}

void SceneManager::FixedUpdateAll() {
    ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
}
void SceneManager::UpdateAll() {
    ForEachLiveComponent([](Component& c) { c.Update(); });
}
void SceneManager::LateUpdateAll() {
    ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
}

static void CollectSubtree(Object& root, std::vector<Object*>& out) {
    out.push_back(&root);
    for (Transform* child : root.GetTransform().Children()) CollectSubtree(child->GetObject(), out);
}

void SceneManager::QueueDestroy(Object& object) {
    // Marking the whole subtree makes a later request for a child of a queued object return here.
    if (object._destroying) return;
    std::vector<Object*> subtree;
    CollectSubtree(object, subtree);
    for (Object* o : subtree) o->_destroying = true;
    _destroyObjects.emplace_back(&object);
}

void SceneManager::QueueDestroy(Component& component) { _destroyComponents.emplace_back(&component); }

void SceneManager::DestroyObjectNow(Object& object) {
    std::vector<Object*> subtree;
    CollectSubtree(object, subtree);
    // For a root P with children A and B the hooks run P, A, B and the freeing below goes B, A, P:
    // hooks still find the whole subtree, and a parent outlives its children.
    for (Object* o : subtree) {
        o->_destroying = true;
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component& c = *o->_components[i];
            c.RefreshLive();  // OnDisable, routines stopped
            Log::Guarded("component", [&] { c.OnDestroy(); });
        }
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        Object* o = *it;
        o->Unlink();
        o->GetScene().Release(*o);  // frees it; its Refs now test false
    }
}

void SceneManager::FlushDestroyed() {
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Swapped out because hooks may queue more meanwhile; the outer loop repeats until both
        // lists are empty. The second Ref of a component queued twice gives null.
        std::vector<Ref<Component>> components;
        components.swap(_destroyComponents);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c) continue;
            Object& owner = c->GetObject();
            const bool wasEnabled = c->_enabled;
            // Cleared only around RefreshLive, so the component counts as disabled while its
            // object stays active; OnDestroy sees the old value again.
            c->_enabled = false;
            c->RefreshLive();
            c->_enabled = wasEnabled;
            Log::Guarded("component", [&] { c->OnDestroy(); });
            // Must precede the erase: StopAll matches live Refs against this address, and a freed
            // owner matches none.
            RoutineRunner::Instance().StopAll(*c);
            std::erase_if(owner._components, [c](const auto& owned) { return owned.get() == c; });
        }
        std::vector<Ref<Object>> objects;
        objects.swap(_destroyObjects);
        for (const Ref<Object>& ref : objects)
            if (Object* o = ref.Get()) DestroyObjectNow(*o);  // a child queued with its parent is gone already
    }
}

void SceneManager::ProcessLoads() {
    if (_loads.empty()) return;
    PendingLoad& load = _loads.front();
    // On the first call framesWaited is 0, so Progress becomes 0.9 and the load stays queued. On
    // the second it is 1, and the load goes on if activation is allowed; until then it also holds
    // back the loads queued behind it.
    if (load.operation) {
        // An asynchronous load reports that it is ready one frame before it activates.
        if (load.framesWaited++ == 0 || !load.operation->AllowSceneActivation) {
            load.operation->Progress = 0.9f;
            return;
        }
    }
    // Copied and removed before Load, whose hooks and builder may call LoadScene: that push_back
    // could leave the reference dangling. The new request waits for a later call.
    const PendingLoad done = load;
    _loads.erase(_loads.begin());
    Load(done.buildIndex);
    if (done.operation) {
        done.operation->Progress = 1;
        done.operation->IsDone = true;
    }
}

void SceneManager::Load(int buildIndex) {
    for (Object* root : _active->RootObjects()) DestroyObjectNow(*root);
    _active = std::make_unique<Scene>(_registry[buildIndex].name, buildIndex);
    _building = true;
    Log::Guarded("scene", [&] { _registry[buildIndex].builder(*_active); });
    // Must be false before the refreshes below, since wake-ups are held back during building.
    _building = false;
    // What the builder made persistent has left the scene's roots but must wake with them.
    for (Object* root : _persistent->RootObjects()) root->RefreshActivation();
    for (Object* root : _active->RootObjects()) root->RefreshActivation();
    Log::Info("scene", "loaded \"{}\" ({} objects)", _active->Name(), _active->Objects().size());
}

void SceneManager::DestroyEverything() {
    _loads.clear();
    for (Scene* scene : {_active.get(), _persistent.get()})
        for (Object* root : scene->RootObjects()) DestroyObjectNow(*root);
    // Hooks may have queued more during the teardown, so these lists are emptied last.
    _destroyObjects.clear();
    _destroyComponents.clear();
    _pendingStart.clear();
}

}  // namespace runtime
