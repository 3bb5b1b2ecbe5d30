/*
 * Runs coroutines across frames for the components that own them. Start runs a routine to its
 * first wait and stores the rest as an entry; each Resume pass hands entries to Advance, which
 * resumes the innermost awaited routine once its wait fits the phase. Stopping only marks an
 * entry, and Collect erases marked ones when _depth is back to 0, because erasing destroys the
 * coroutine frame.
 */
#include "runtime/core/RoutineRunner.h"

#include "runtime/core/Component.h"
#include "runtime/core/Log.h"
#include "runtime/core/Time.h"

#include <stdexcept>

namespace runtime {

RoutineRunner* RoutineRunner::s_instance = nullptr;

RoutineRunner::RoutineRunner() { s_instance = this; }
RoutineRunner::~RoutineRunner() {
    if (s_instance == this) s_instance = nullptr;
}

RoutineRunner& RoutineRunner::Instance() {
    if (!s_instance) throw std::logic_error("no RoutineRunner: create an Application first");
    return *s_instance;
}

static bool WaitIsOver(const Routine::promise_type& p, RoutineRunner::Phase phase) {
    using Phase = RoutineRunner::Phase;
    switch (p.wait) {
        case WaitKind::NextFrame: return phase == Phase::Frame;
        // A 0.5 s wait begun at game time 10 has deadline 10.5 and ends in the first Frame pass at
        // or after that time.
        case WaitKind::GameSeconds: return phase == Phase::Frame && Time::GameTime() >= p.deadline;
        case WaitKind::RealSeconds: return phase == Phase::Frame && Time::RealtimeSinceStartup() >= p.deadline;
        case WaitKind::Until: return phase == Phase::Frame && p.predicate();
        case WaitKind::EndOfFrame: return phase == Phase::EndOfFrame;
        case WaitKind::FixedUpdate: return phase == Phase::Fixed;
        // Advance descends past running children, so the child is finished here; ignoring the
        // phase lets the parent go on in the same pass.
        case WaitKind::Child: return p.child.done();
    }
    return false;
}

static void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Exception("routine", e);
    } catch (...) {
        Log::Error("routine", "a routine threw a non-standard exception");
    }
}

bool RoutineRunner::Advance(Entry& entry, Phase phase) {
    // Copied once, and entry is not read again: a resumed routine may start others, whose
    // push_back can move the entry while the coroutine frame stays put.
    Routine::Handle root = entry.routine.GetHandle();
    for (;;) {
        if (root.done()) return false;
        Routine::Handle leaf = root;
        while (leaf.promise().wait == WaitKind::Child && !leaf.promise().child.done()) leaf = leaf.promise().child;
        if (!WaitIsOver(leaf.promise(), phase)) return true;
        leaf.resume();
        // The promise stores an exception instead of letting it out of resume(), so it is checked
        // here; it ends the whole entry, waiting parents included.
        if (leaf.promise().error || root.promise().error) {
            LogFailure(leaf.promise().error ? leaf.promise().error : root.promise().error);
            return false;
        }
        if (!leaf.done()) return true;
        // The leaf finished: its parent (waiting on it) may go on in the same phase.
    }
}

RoutineId RoutineRunner::Start(Component& owner, Routine routine) {
    // Ids count from 1, so 0 means there was nothing to run.
    if (routine.Done()) return 0;
    const RoutineId id = _nextId++;
    ++_depth;
    routine.GetHandle().resume();
    --_depth;
    if (routine.GetHandle().promise().error) {
        LogFailure(routine.GetHandle().promise().error);
        return id;
    }
    if (!routine.Done()) _entries.push_back({id, Ref<Component>(&owner), std::move(routine)});
    return id;
}

void RoutineRunner::Stop(RoutineId id) {
    for (Entry& e : _entries)
        if (e.id == id) e.stopped = true;
    Collect();
}

void RoutineRunner::StopAll(const Component& owner) {
    for (Entry& e : _entries)
        if (e.owner.Get() == &owner) e.stopped = true;
    Collect();
}

void RoutineRunner::Resume(Phase phase) {
    ++_depth;
    const std::size_t count = _entries.size();  // routines started now wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        // An inactive object ends its routines for good instead of pausing them.
        if (!owner || !owner->GetObject().ActiveInHierarchy()) {
            e.stopped = true;
            continue;
        }
        // Advance may start routines (push_back): keep only the index across the call.
        const bool more = Advance(_entries[i], phase);
        if (!more) _entries[i].stopped = true;
    }
    --_depth;
    Collect();
}

void RoutineRunner::Collect() {
    // A routine may stop itself, and destroying the frame of a running coroutine is undefined
    // behavior.
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
}

std::size_t RoutineRunner::Count() const {
    std::size_t n = 0;
    for (const Entry& e : _entries) n += e.stopped ? 0 : 1;
    return n;
}

}  // namespace runtime
