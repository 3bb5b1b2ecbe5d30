#pragma once
// Pointer events as a list of entries, each an event kind with its own callbacks, for
// controls whose reactions are wired by the scene (hold-to-record, on-screen keys).
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/ui/PointerHandlers.h"

#include <deque>

namespace runtime::ui {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IDragHandler {
public:
    struct Entry {
        EventTriggerType EventID;
        Event<const PointerEventData&> Callback;
    };
    /// The entries in order; entries never move, so references to them stay valid.
    std::deque<Entry>& Triggers() { return _triggers; }
    /// Appends an entry for `type` and returns it.
    Entry& AddTrigger(EventTriggerType type);

    void OnPointerEnter(const PointerEventData& data) override { Dispatch(EventTriggerType::PointerEnter, data); }
    void OnPointerExit(const PointerEventData& data) override { Dispatch(EventTriggerType::PointerExit, data); }
    void OnPointerDown(const PointerEventData& data) override { Dispatch(EventTriggerType::PointerDown, data); }
    void OnPointerUp(const PointerEventData& data) override { Dispatch(EventTriggerType::PointerUp, data); }
    void OnPointerClick(const PointerEventData& data) override { Dispatch(EventTriggerType::PointerClick, data); }
    void OnDrag(const PointerEventData& data) override { Dispatch(EventTriggerType::Drag, data); }

private:
    void Dispatch(EventTriggerType type, const PointerEventData& data);
    std::deque<Entry> _triggers;
};

}  // namespace runtime::ui
