#include "runtime/core/Routine.h"

#include "runtime/core/Time.h"

#include <array>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace runtime {

namespace {

// Marks memory that nobody may touch (a kept frame) for AddressSanitizer, when it is on.
void Poison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#endif
}
void Unpoison([[maybe_unused]] void* memory, [[maybe_unused]] std::size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#endif
}

// Freed frames, one list per size rounded up to 64 bytes; larger frames than the largest class
// go back to the heap. A kept frame holds the link to the next; the rest of it stays poisoned
// under AddressSanitizer, so a routine used after its end is still caught.
class FramePool {
public:
    void* Take(std::size_t size) {
        const std::size_t c = ClassOf(size);
        if (c < Classes) {
            std::lock_guard lock(_mutex);
            if (Link* frame = _free[c]) {
                Unpoison(frame, BytesOf(c));
                _free[c] = frame->next;
                return frame;
            }
            return ::operator new(BytesOf(c));
        }
        return ::operator new(size);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= Classes) {
            ::operator delete(frame);
            return;
        }
        std::lock_guard lock(_mutex);
        _free[c] = new (frame) Link{_free[c]};
        Poison(static_cast<char*>(frame) + sizeof(Link), BytesOf(c) - sizeof(Link));
    }

private:
    struct Link {
        Link* next;
    };
    static constexpr std::size_t Grain = 64, Classes = 64;  // up to 4 KiB
    static std::size_t ClassOf(std::size_t size) { return (size + Grain - 1) / Grain - 1; }
    static std::size_t BytesOf(std::size_t c) { return (c + 1) * Grain; }

    std::mutex _mutex;  // routines belong to the main thread; this keeps a stray one safe
    std::array<Link*, Classes> _free{};
};

// Never destroyed: a routine may end while statics are being torn down.
FramePool& Frames() {
    static FramePool& pool = *new FramePool;
    return pool;
}

}  // namespace

using Promise = Routine::promise_type;

void* Promise::operator new(std::size_t size) { return Frames().Take(size); }
void Promise::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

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
