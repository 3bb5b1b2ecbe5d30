#pragma once
// Routines: C++20 coroutines that run across frames, owned by a component.
//
//   Routine Blink() { for (;;) { Toggle(); co_await WaitForSeconds{0.5f}; } }
//   StartRoutine(Blink());
//
// A routine can also co_await another Routine, which runs to its end first.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace runtime {

/// When a suspended routine may go on.
enum class WaitKind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, FixedUpdate, Until, Child };

struct WaitForSeconds { float seconds; };          ///< game time: stands still at time scale 0
struct WaitForSecondsRealtime { float seconds; };  ///< real time
struct NextFrame {};
struct EndOfFrame {};       ///< after the frame has been rendered
struct WaitForFixedUpdate {};
struct WaitUntil { std::function<bool()> predicate; };

using RoutineId = std::uint64_t;

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::NextFrame;
        double deadline = 0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        // Frames are kept for reuse when a routine ends, so routines started during play (a
        // splash, an attack burst) take the memory of ones that have finished.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitForFixedUpdate);
        std::suspend_always await_transform(WaitUntil w);
        Routine&& await_transform(Routine&& child) { return std::move(child); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    ~Routine();

    bool Done() const { return !_handle || _handle.done(); }
    Handle GetHandle() const { return _handle; }

    // Awaiting a routine from another routine.
    bool await_ready() const { return Done(); }
    bool await_suspend(Handle parent);
    void await_resume() const;

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

}  // namespace runtime
