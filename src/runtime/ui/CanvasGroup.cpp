#include "runtime/ui/CanvasGroup.h"

namespace runtime::ui {

GroupState GroupState::With(const Object& object) const {
    GroupState s = *this;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->Enabled()) continue;
        s.Alpha *= group->Alpha;
        s.Interactable = s.Interactable && group->Interactable;
        s.BlocksRaycasts = s.BlocksRaycasts && group->BlocksRaycasts;
    }
    return s;
}

GroupState GroupState::Of(const Object& object) {
    const Transform* parent = object.GetTransform().Parent();
    const GroupState above = parent ? Of(parent->GetObject()) : GroupState{};
    return above.With(object);
}

}  // namespace runtime::ui
