#pragma once
// Opacity and input switches for an object and everything below it. Nested groups combine:
// alpha multiplies, and either switch off anywhere above turns it off.
#include "runtime/core/Component.h"

namespace runtime::ui {

class CanvasGroup : public Component {
public:
    float Alpha = 1;             ///< 0..1, multiplies the colour alpha of every element below
    bool Interactable = true;    ///< controls below accept input
    bool BlocksRaycasts = true;  ///< elements below can be hit by the pointer at all
};

/// What the groups above an element (and on it) add up to.
struct GroupState {
    float Alpha = 1;
    bool Interactable = true;
    bool BlocksRaycasts = true;

    /// Folds in one group (ignored when disabled).
    void Add(const CanvasGroup& group);
    /// This state combined with the enabled groups on `object`.
    GroupState With(const Object& object) const;
    /// The combined state of every group from `object` up to its root.
    static GroupState Of(const Object& object);
};

}  // namespace runtime::ui
