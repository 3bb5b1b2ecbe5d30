#include "game/match/WorldCanvasScaler.h"

#include "runtime/render/Screen.h"
#include "runtime/ui/RectTransform.h"

namespace Ragdolls::Engine::UI {

void WorldCanvasScaler::SetScale() {
    if (!Rect) return;
    const float width = float(runtime::render::Screen::Width()), height = float(runtime::render::Screen::Height());
    const float y = float(YSize);
    Rect->SizeDelta = {width / ((height / y) * y) * y, y};
}

}  // namespace Ragdolls::Engine::UI
