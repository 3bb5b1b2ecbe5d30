/*
 * Raises, in list order, the callbacks of those entries whose kind matches the pointer event that
 * came in.
 */
#include "runtime/ui/EventTrigger.h"

namespace runtime::ui {

EventTrigger::Entry& EventTrigger::AddTrigger(EventTriggerType type) {
    _triggers.emplace_back();
    _triggers.back().EventID = type;
    return _triggers.back();
}

void EventTrigger::Dispatch(EventTriggerType type, const PointerEventData& data) {
    for (const Entry& entry : _triggers)
        if (entry.EventID == type) entry.Callback.RaiseGuarded("ui", data);
}

}  // namespace runtime::ui
