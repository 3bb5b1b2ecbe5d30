#pragma once
// Resumes routines at the points of the frame their waits name.
#include "runtime/core/Ref.h"
#include "runtime/core/Routine.h"

#include <vector>

namespace runtime {

class Component;

class RoutineRunner {
public:
    enum class Phase { Frame, EndOfFrame, Fixed };

    RoutineRunner();
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    static RoutineRunner& Instance();

    /// Runs `routine` to its first wait now; keeps it while it has more to do.
    RoutineId Start(Component& owner, Routine routine);
    void Stop(RoutineId id);
    void StopAll(const Component& owner);
    /// Resumes every routine whose wait is over at this point of the frame.
    void Resume(Phase phase);
    std::size_t Count() const;

private:
    struct Entry {
        RoutineId id;
        Ref<Component> owner;
        Routine routine;
        bool stopped = false;
    };
    /// Resumes the innermost routine of `entry` if its wait is over; false when it is finished.
    bool Advance(Entry& entry, Phase phase);
    void Collect();

    std::vector<Entry> _entries;
    RoutineId _nextId = 1;
    int _depth = 0;  // > 0 while resuming: removal waits until it is safe
    static RoutineRunner* s_instance;
};

}  // namespace runtime
