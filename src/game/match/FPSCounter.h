#pragma once
// Shows the frame rate, from the real frame time, as "60 FPS".
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <string>

namespace runtime::ui {
class Text;
}

namespace Assets::Scripts {

class FPSCounter : public runtime::Component {
public:
    runtime::Ref<runtime::ui::Text> Text;

    /// "N FPS" for a frame of `realFrameTime` seconds, N rounded half away from zero.
    static std::string Format(float realFrameTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnUpdate();
    runtime::EventHandle _onUpdate = 0;
};

}  // namespace Assets::Scripts
