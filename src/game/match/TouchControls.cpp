/*
 * Turns the time since the last touch into the canvas group's opacity and raycast blocking, on
 * enabling and on each update.
 */
#include "game/match/TouchControls.h"

#include "runtime/core/Object.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/ui/CanvasGroup.h"

namespace Assets::Scripts {

bool TouchControls::Wanted(double now, double lastTouch, float hideAfter) {
    // With hideAfter 12 and a touch at 100 s, the buttons still show at 111.9 s and are gone at
    // 112 s.
    return lastTouch >= 0 && now - lastTouch < hideAfter;
}

void TouchControls::Update() {
    auto* group = GetComponent<runtime::ui::CanvasGroup>();
    if (!group) return;
    const bool shown = Wanted(runtime::Time::RealtimeSinceStartup(), runtime::input::Input::LastTouchTime(), HideAfter);
    group->Alpha = shown ? 1.0f : 0.0f;
    group->BlocksRaycasts = shown;
}

}  // namespace Assets::Scripts
