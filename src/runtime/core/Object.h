#pragma once
// A scene object: a name, an activation flag, a place in the hierarchy and its components.
// Objects are owned by their scene; hold Ref<Object> across frames. Destroy() is deferred to
// the end of the frame.
#include "runtime/core/Ref.h"
#include "runtime/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace runtime {

class Component;
class Scene;

class Object : public Living {
public:
    ~Object() override;

    /// A new active object in the active scene (or in the parent's scene) under `parent`.
    static Object& Create(std::string name, Transform* parent = nullptr);
    /// Destroys the object, its children and components at the end of the frame.
    static void Destroy(Object* object);
    static void Destroy(Component* component);
    /// Keeps a top-level object (and its subtree) alive across scene loads.
    static void DontDestroyOnLoad(Object& object);
    /// The first object active in the hierarchy with this name, in any loaded scene.
    static Object* Find(std::string_view name);
    template <class T> static std::vector<T*> FindObjectsOfType(bool includeInactive = false);
    template <class T> static T* FindObjectOfType(bool includeInactive = false);

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    /// Layer 0..31: selects the collision matrix row, ray-cast masks and camera culling.
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer & 31; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroying() const { return _destroying; }

    template <class T, class... A> T& AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    Object(std::string name, Scene& scene);

    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    void MoveSubtreeTo(Scene& target);
    /// Cuts every hierarchy link of this object (it is about to be freed).
    void Unlink();
    void RefreshActivation();
    template <class T, class Visit> void VisitSubtree(bool includeInactive, Visit visit) const;

    std::string _name;
    Scene* _scene;
    Transform _transform{*this};
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
};

}  // namespace runtime

#include "runtime/core/Component.h"
#include "runtime/core/SceneManager.h"

namespace runtime {

template <class T, class... A> T& Object::AddComponent(A&&... args) {
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& component = *owned;
    Attach(std::move(owned));
    return component;
}

template <class T> T* Object::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Object::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    return found;
}

template <class T, class Visit> void Object::VisitSubtree(bool includeInactive, Visit visit) const {
    if (!includeInactive && !_activeInHierarchy) return;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get())) visit(t);
    for (Transform* child : _transform.Children()) child->GetObject().VisitSubtree<T>(includeInactive, visit);
}

template <class T> T* Object::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitSubtree<T>(includeInactive, [&](T* t) { if (!found) found = t; });
    return found;
}

template <class T> std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitSubtree<T>(includeInactive, [&](T* t) { found.push_back(t); });
    return found;
}

template <class T> T* Object::GetComponentInParent() const {
    for (const Transform* t = &_transform; t; t = t->Parent())
        if (T* c = t->GetObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    SceneManager::ForEachObject([&](Object& o) {
        if (!includeInactive && !o.ActiveInHierarchy()) return;
        for (const auto& c : o._components)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
    });
    return found;
}

template <class T> T* Object::FindObjectOfType(bool includeInactive) {
    auto all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace runtime
