#pragma once
// Multicast event. Handlers run in the order added. Add and Remove swap in a new immutable
// handler list with a compare-and-swap loop, so they are safe from any thread and during a
// raise; a raise calls the list as it stood when the raise began.
#include "runtime/core/Guarded.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace runtime {

/// Identifies one added handler, for removing it again. 0 is never issued.
using EventHandle = std::uint64_t;

namespace detail {
EventHandle NextEventHandle();
}

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler) {
        const EventHandle id = detail::NextEventHandle();
        Update([&](List& list) { list.push_back({id, handler}); });
        return id;
    }

    /// Removes the handler; removing an unknown or 0 handle does nothing.
    void Remove(EventHandle id) {
        if (id == 0) return;
        Update([&](List& list) { std::erase_if(list, [id](const Entry& e) { return e.id == id; }); });
    }

    /// Calls every handler; an exception stops the raise and reaches the caller.
    void Raise(Args... args) const {
        const auto snapshot = _handlers.load();
        if (!snapshot) return;
        for (const Entry& e : *snapshot) e.fn(args...);
    }

    /// Raise that catches an exception from a handler, logs it as "{0}\n{1}" (message, stack
    /// trace) under `tag`, and skips the handlers after it. Returns false when one threw.
    bool RaiseGuarded(std::string_view tag, Args... args) const {
        return Log::Guarded(tag, [&] { Raise(args...); });
    }

    std::size_t Count() const {
        const auto snapshot = _handlers.load();
        return snapshot ? snapshot->size() : 0;
    }

    void Clear() { _handlers.store(nullptr); }

private:
    struct Entry {
        EventHandle id;
        Handler fn;
    };
    using List = std::vector<Entry>;

    template <class Edit>
    void Update(Edit edit) {
        auto current = _handlers.load();
        for (;;) {
            auto next = std::make_shared<List>(current ? *current : List{});
            edit(*next);
            std::shared_ptr<const List> desired = std::move(next);
            if (_handlers.compare_exchange_weak(current, desired)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
};

}  // namespace runtime
