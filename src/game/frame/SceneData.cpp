/*
 * Supplies the bootstrap with the scene's stored lists. Awake registers this instance and starts a
 * run; the getters find the instance and return copies, so a run spread over frames does not
 * depend on the lists staying unchanged. Check fills those lists beforehand.
 */
#include "game/frame/SceneData.h"

#include "game/frame/SceneHandler.h"
#include "game/frame/Utils.h"
#include "runtime/core/Object.h"

namespace Ragdolls::Engine::SceneManagement {

using runtime::Component;
using runtime::Object;
using runtime::Ref;

Ref<SceneData> SceneData::_instance;

void SceneData::Awake() {
    // Must come before the bootstrap starts, since SetLoading reads _instance without searching
    // for one.
    _instance = this;
    (void)SceneHandler::Initialized();  // reading it starts this scene's bootstrap run
}

SceneData* SceneData::FindInstance() {
    if (!_instance) _instance = Object::FindObjectOfType<SceneData>(true);
    return _instance.Get();
}

template <class Interface>
static std::vector<Ref<Component>> Implementing(const std::vector<Ref<Component>>& listed) {
    std::vector<Ref<Component>> found;
    // An empty reference fails the cast and is left out, as is a component without the interface.
    for (const Ref<Component>& entry : listed)
        if (dynamic_cast<Interface*>(entry.Get())) found.push_back(entry);
    return found;
}

std::vector<Ref<Component>> SceneData::GetOnAwake() {
    SceneData* data = FindInstance();
    return data ? Implementing<IOnAwake>(data->OnAwake) : std::vector<Ref<Component>>{};
}

std::vector<Ref<Component>> SceneData::GetOnStart() {
    SceneData* data = FindInstance();
    return data ? Implementing<IOnStart>(data->OnStart) : std::vector<Ref<Component>>{};
}

std::vector<Ref<Object>> SceneData::GetActiveGameObjects() {
    SceneData* data = FindInstance();
    return data ? data->ActiveGameObjects : std::vector<Ref<Object>>{};
}

void SceneData::SetGameObjects(bool active) {
    FindInstance();
    Ragdolls::Utils::ForEach(GetActiveGameObjects(), [active](const Ref<Object>& o) {
        if (o) o->SetActive(active);
    });
}

void SceneData::SetLoading(bool loading) {
    SceneData* data = _instance.Get();
    if (data && data->LoadingIndicator) data->LoadingIndicator->SetActive(loading);
}

void SceneData::Check() {
    // Only the instance that the getters would use rebuilds its lists.
    if (FindInstance() != this) return;
    // Clearing first keeps a repeated Check from listing entries twice.
    OnAwake.clear();
    OnStart.clear();
    ActiveGameObjects.clear();
    // The interface is unrelated to Component, so the cast crosses over through the object's
    // actual class.
    for (IOnAwake* c : Object::FindObjectsOfType<IOnAwake>()) OnAwake.emplace_back(dynamic_cast<Component*>(c));
    for (IOnStart* c : Object::FindObjectsOfType<IOnStart>()) OnStart.emplace_back(dynamic_cast<Component*>(c));
    runtime::SceneManager::ForEachObject([&](Object& o) {
        // Keeps active roots of this scene, leaving out the object that holds this component.
        // Inactive roots stay unlisted, so the bootstrap does not switch them on.
        if (!o.GetTransform().Parent() && o.ActiveSelf() && &o != &GetObject() && &o.GetScene() == &GetObject().GetScene())
            ActiveGameObjects.emplace_back(&o);
    });
}

}  // namespace Ragdolls::Engine::SceneManagement
