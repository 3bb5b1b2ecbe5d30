#pragma once
// One of the game's own full-screen adverts. While it is up the game stands still and silent;
// a countdown of AdTime seconds of real time runs before its close button appears. Closing
// (deactivating the panel) restores the game speed when both sides of the match are present.
#include "runtime/core/Component.h"

namespace runtime::ui {
class Image;
class Text;
}  // namespace runtime::ui

namespace Assets::Scripts {

class CustomAd : public runtime::Component {
public:
    float AdTime = 5;                              ///< s of real time before it can be closed
    runtime::Ref<runtime::ui::Image> AdTimerImage; ///< its fill shows the time left
    runtime::Ref<runtime::ui::Text> AdTimerText;   ///< the whole seconds left, counting from AdTime to 1
    runtime::Ref<runtime::Object> CloseButton;     ///< hidden until the countdown ends

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    runtime::Routine Countdown();
};

}  // namespace Assets::Scripts
