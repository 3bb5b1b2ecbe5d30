#pragma once
// A behaviour attached to an object. The engine calls the virtual hooks below; everything else
// in the game hangs on events. Hooks run only while the component is enabled and its object
// is active in the hierarchy.
#include "runtime/core/Ref.h"
#include "runtime/core/Routine.h"

namespace runtime {

class Object;
class Transform;

class Component : public Living {
public:
    ~Component() override = default;

    Object& GetObject() const { return *_object; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return _live; }

    template <class T> T* GetComponent() const;

    /// Runs the routine up to its first wait now, then from the frame loop; it stops when this
    /// component's object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

protected:
    Component() = default;

    virtual void Awake() {}      ///< once, the first time the object is active
    virtual void OnEnable() {}   ///< each time it becomes active and enabled
    virtual void Start() {}      ///< once, before its first Update
    virtual void FixedUpdate() {}///< at every fixed-rate callback (no physics there)
    virtual void Update() {}     ///< once per frame
    virtual void LateUpdate() {} ///< once per frame, after routines
    virtual void OnDisable() {}  ///< each time it stops being active and enabled
    virtual void OnDestroy() {}  ///< once, before it is freed

private:
    friend class Object;
    friend class SceneManager;
    void RefreshLive();

    Object* _object = nullptr;
    bool _enabled = true;
    bool _live = false;
    bool _awoken = false;
    bool _started = false;
};

}  // namespace runtime

#include "runtime/core/Object.h"

template <class T> T* runtime::Component::GetComponent() const { return _object->GetComponent<T>(); }
