/*
 * Combines the canvas groups along an object's chain of parents into one state.
 */
#include "runtime/ui/CanvasGroup.h"

namespace runtime::ui {

void GroupState::Add(const CanvasGroup& group) {
    if (!group.Enabled()) return;
    Alpha *= group.Alpha;
    Interactable = Interactable && group.Interactable;
    BlocksRaycasts = BlocksRaycasts && group.BlocksRaycasts;
}

GroupState GroupState::With(const Object& object) const {
    GroupState s = *this;
    for (const auto& component : object.Components())
        if (const auto* group = dynamic_cast<const CanvasGroup*>(component.get())) s.Add(*group);
    return s;
}

// Recurses to the root first, then adds each object's groups on the way down: 0.5 on the parent
// and 0.5 here give an alpha of 0.25.
GroupState GroupState::Of(const Object& object) {
    const Transform* parent = object.GetTransform().Parent();
    const GroupState above = parent ? Of(parent->GetObject()) : GroupState{};
    return above.With(object);
}

}  // namespace runtime::ui
