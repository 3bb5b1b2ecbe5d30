/*
 * Owns a scene's objects in one list, in creation order, with objects moved in from another scene
 * added at the end.
 */
#include "runtime/core/Scene.h"

#include "runtime/core/Object.h"

#include <algorithm>

namespace runtime {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() = default;

Object& Scene::CreateObject(std::string name, Transform* parent) {
    // Object's constructor is private and Scene is a friend; make_unique could not call it.
    _objects.push_back(std::unique_ptr<Object>(new Object(std::move(name), *this)));
    Object& object = *_objects.back();
    if (parent) {
        object.GetTransform().SetParent(parent, false);  // also refreshes activation
    } else {
        object.RefreshActivation();
    }
    return object;
}

// The result is a snapshot, so a caller can destroy roots while walking it.
std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> roots;
    for (const auto& o : _objects)
        if (!o->GetTransform().Parent()) roots.push_back(o.get());
    return roots;
}

std::unique_ptr<Object> Scene::Release(Object& object) {
    auto it = std::find_if(_objects.begin(), _objects.end(), [&](const auto& o) { return o.get() == &object; });
    if (it == _objects.end()) return nullptr;
    // Moved out before the erase, so a caller that drops the result frees the object after the
    // list is consistent again.
    std::unique_ptr<Object> owned = std::move(*it);
    _objects.erase(it);
    return owned;
}

void Scene::Adopt(std::unique_ptr<Object> object) {
    if (!object) return;
    _objects.push_back(std::move(object));
    ++s_orderVersion;
}

}  // namespace runtime
