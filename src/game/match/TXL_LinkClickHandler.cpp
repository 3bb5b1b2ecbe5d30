/*
 * Finds the text, its canvas and the canvas's event camera once on waking, then tests pointer
 * positions against the text's links with that camera. A click runs from the hit index to the
 * link's id, which is opened as a URL. The hover flag comes from the same test, repeated each
 * frame with the current mouse position.
 */
#include "game/match/TXL_LinkClickHandler.h"

#include "runtime/core/Log.h"
#include "runtime/input/Input.h"
#include "runtime/render/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Url.h"

namespace Assets::Scripts {

using runtime::Log::Info;

void TXL_LinkClickHandler::Awake() {
    m_TextComponent = GetComponent<runtime::ui::Text>();
    m_Canvas = GetObject().GetComponentInParent<runtime::ui::Canvas>();
    // Without a parent canvas m_Camera keeps the value it had, and the hit tests use that.
    if (!m_Canvas) return;
    m_Camera = m_Canvas->EventCamera();  // none for a screen overlay
}

void TXL_LinkClickHandler::OnPointerClick(const runtime::ui::PointerEventData& data) {
    Info("ui", "TXL_LinkClickHandler.OnPointerClick(): Caught a click...");
    if (!m_TextComponent) return;
    const int index = m_TextComponent->FindIntersectingLink(data.Position, m_Camera.Get());
    // A negative index means that the click met no link.
    if (index < 0) return;
    const runtime::ui::TextLink& link = m_TextComponent->Links()[index];
    HandleLinkClick(link.Id, link.Text, index);
}

void TXL_LinkClickHandler::HandleLinkClick(const std::string& inLinkID, const std::string&, int) {
    Info("ui", "TXL_LinkClickHandler.HandleLinkClick(): Link ID #{} clicked!", inLinkID);
    runtime::ui::OpenURL(inLinkID);
}

void TXL_LinkClickHandler::Update() {
    overALink = m_TextComponent &&
                m_TextComponent->FindIntersectingLink(runtime::input::Input::MousePosition(), m_Camera.Get()) >= 0;
}

}  // namespace Assets::Scripts
