/*
 * Issues handler ids from one atomic counter shared by all event types.
 */
#include "runtime/core/Event.h"

namespace runtime::detail {

EventHandle NextEventHandle() {
    static std::atomic<EventHandle> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace runtime::detail
