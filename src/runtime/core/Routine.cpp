#include "runtime/core/Routine.h"

#include "runtime/core/Time.h"

namespace runtime {

using Promise = Routine::promise_type;

std::suspend_always Promise::await_transform(WaitForSeconds w) {
    wait = WaitKind::GameSeconds;
    deadline = Time::GameTime() + w.seconds;
    return {};
}
std::suspend_always Promise::await_transform(WaitForSecondsRealtime w) {
    wait = WaitKind::RealSeconds;
    deadline = Time::RealtimeSinceStartup() + w.seconds;
    return {};
}
std::suspend_always Promise::await_transform(NextFrame) {
    wait = WaitKind::NextFrame;
    return {};
}
std::suspend_always Promise::await_transform(EndOfFrame) {
    wait = WaitKind::EndOfFrame;
    return {};
}
std::suspend_always Promise::await_transform(WaitForFixedUpdate) {
    wait = WaitKind::FixedUpdate;
    return {};
}
std::suspend_always Promise::await_transform(WaitUntil w) {
    wait = WaitKind::Until;
    predicate = std::move(w.predicate);
    return {};
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (_handle) _handle.destroy();
        _handle = other._handle;
        other._handle = {};
    }
    return *this;
}

Routine::~Routine() {
    if (_handle) _handle.destroy();
}

bool Routine::await_suspend(Handle parent) {
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = _handle;
    _handle.resume();  // a child runs up to its first wait at once, like a started routine
    return !_handle.done();
}

void Routine::await_resume() const {
    if (_handle && _handle.promise().error) std::rethrow_exception(_handle.promise().error);
}

}  // namespace runtime
