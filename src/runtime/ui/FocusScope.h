#pragma once
// A screen, panel or dialog that the keyboard and controllers work: the focus moves among the
// controls below it. Of the scopes that are live, the one with the highest Priority has the
// focus, and among equals the one opened last. A modal scope (an advert, a dialog) takes every
// key and button while it has the focus, so nothing behind it hears them.
#include "runtime/core/Component.h"

#include <vector>

namespace runtime::ui {

class Selectable;

class FocusScope : public Component {
public:
    int Priority = 0;
    bool Modal = false;
    /// Focused when the scope opens for the first time; none: its first control.
    Ref<Selectable> FirstSelected;
    /// A modal scope's way out on the back key (Escape, a controller's B); none: the back
    /// key does nothing there.
    Ref<Selectable> CancelButton;

    /// The live scope with the focus, or nullptr.
    static FocusScope* Active();
    /// The controls below it that can take the focus, in the order they are drawn.
    std::vector<Selectable*> Focusable() const;
    /// The control focused when the scope last had the focus (kept for its return).
    Ref<Selectable> Remembered;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    long _opened = 0;  // when it last went live, in order of opening
};

}  // namespace runtime::ui
