#pragma once
// Liveness handles. Objects and components are owned by their scene; everyone else holds a
// Ref<T>, which tests false once its target has been destroyed, so a stale handle is
// detected instead of dereferenced.
#include <memory>

namespace runtime {

/// Base of everything a Ref can point at: carries the shared "still alive" flag.
class Living {
public:
    Living() = default;
    Living(const Living&) = delete;
    Living& operator=(const Living&) = delete;
    virtual ~Living() { *_alive = false; }

    bool IsAlive() const { return *_alive; }
    const std::shared_ptr<bool>& AliveFlag() const { return _alive; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : _target(target), _alive(target ? target->AliveFlag() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : _target(other.Get()), _alive(other.Get() ? other.Get()->AliveFlag() : nullptr) {}

    /// The target when it is alive, otherwise nullptr.
    T* Get() const { return (_alive && *_alive) ? _target : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _target = nullptr;
    std::shared_ptr<bool> _alive;
};

}  // namespace runtime
