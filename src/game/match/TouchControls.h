#pragma once
// Keeps a set of on-screen fighter buttons out of sight unless the screen is being touched:
// they appear with the first touch and fade out of use again once HideAfter seconds of real
// time have passed without one, so keyboard and controller play shows none. Hidden, they let
// the pointer through. Needs a CanvasGroup on its object.
#include "runtime/core/Component.h"

namespace Assets::Scripts {

class TouchControls : public runtime::Component {
public:
    /// s of real time without a touch before the buttons go.
    float HideAfter = 12;

    /// Whether buttons should be up now, given the last touch (s of real time, negative: none).
    static bool Wanted(double now, double lastTouch, float hideAfter);

protected:
    void OnEnable() override { Update(); }
    void Update() override;
};

}  // namespace Assets::Scripts
