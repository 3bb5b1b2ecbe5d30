#pragma once
// Opens the links of a text when they are clicked: the link's id is the web address. Also
// tells, every frame, whether the pointer is over a link.
#include "runtime/core/Component.h"
#include "runtime/ui/PointerHandlers.h"

#include <string>

namespace runtime::render {
class Camera;
}
namespace runtime::ui {
class Canvas;
class Text;
}

namespace Assets::Scripts {

class TXL_LinkClickHandler : public runtime::Component, public runtime::ui::IPointerClickHandler {
public:
    runtime::Ref<runtime::ui::Text> m_TextComponent;
    /// Maps pointer positions onto the text; none for a screen overlay.
    runtime::Ref<runtime::render::Camera> m_Camera;
    runtime::Ref<runtime::ui::Canvas> m_Canvas;
    bool overALink = false;

    void OnPointerClick(const runtime::ui::PointerEventData& data) override;
    void HandleLinkClick(const std::string& inLinkID, const std::string& inLinkText, int inLinkIndex);

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Assets::Scripts
