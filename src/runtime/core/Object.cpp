/*
 * Keeps an object's scene, parent links and activation consistent. SetActive and OnParentChanged
 * both end in RefreshActivation, which works from the top down: it recomputes the cached flag,
 * refreshes the object's own components, then descends, so a child reads a parent flag that is
 * already current. Destroy only queues the request with SceneManager.
 */
#include "runtime/core/Object.h"

#include "runtime/core/Scene.h"
#include "runtime/core/SceneManager.h"

namespace runtime {

Object::Object(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

Object::~Object() = default;

Object& Object::Create(std::string name, Transform* parent) {
    Scene& scene = parent ? parent->GetObject().GetScene() : SceneManager::ActiveScene();
    return scene.CreateObject(std::move(name), parent);
}

void Object::Destroy(Object* object) {
    if (object) SceneManager::Instance().QueueDestroy(*object);
}

void Object::Destroy(Component* component) {
    if (component) SceneManager::Instance().QueueDestroy(*component);
}

void Object::DontDestroyOnLoad(Object& object) {
    // Moves the whole tree from its root, so that parent and child are not split between scenes.
    object.GetTransform().Root().GetObject().MoveSubtreeTo(SceneManager::PersistentScene());
}

void Object::MoveSubtreeTo(Scene& target) {
    if (_scene == &target) return;
    target.Adopt(_scene->Release(*this));
    _scene = &target;
    for (Transform* child : _transform.Children()) child->GetObject().MoveSubtreeTo(target);
}

Object* Object::Find(std::string_view name) {
    Object* found = nullptr;
    SceneManager::ForEachObject([&](Object& o) {
        // The first active match wins; the walk still visits the remaining objects.
        if (!found && o.ActiveInHierarchy() && o.Name() == name) found = &o;
    });
    return found;
}

void Object::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActivation();
}

void Object::RefreshActivation() {
    const Transform* parent = _transform.Parent();
    _activeInHierarchy = _activeSelf && (!parent || parent->GetObject().ActiveInHierarchy());
    // Indexed, with the size read again on each pass, because a hook may attach a component and
    // reallocate the vector.
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshLive();
    const std::vector<Transform*> children = _transform.Children();  // hooks may re-parent
    for (Transform* child : children) child->GetObject().RefreshActivation();
}

void Object::Unlink() {
    if (_transform._parent) _transform._parent->DetachChild(&_transform);
    _transform._parent = nullptr;
    // Links are cut in both directions, so neither the parent nor the children keep a pointer to
    // this object; the children become roots.
    for (Transform* child : _transform._children) child->_parent = nullptr;
    _transform._children.clear();
}

void Object::Attach(std::unique_ptr<Component> component) {
    component->_object = this;
    _components.push_back(std::move(component));
    // May run Awake and OnEnable right here, so the owner must already be set.
    _components.back()->RefreshLive();
}

void Object::OnParentChanged() {
    const Transform* parent = _transform.Parent();
    // The scene changes before activation, so hooks see the new one. An object that loses its
    // parent stays in its current scene.
    if (parent) MoveSubtreeTo(parent->GetObject().GetScene());
    RefreshActivation();
}

}  // namespace runtime
