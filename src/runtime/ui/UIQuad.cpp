/*
 * Trims a quad to a clip rectangle and cuts its texture rectangle in the same proportion.
 */
#include "runtime/ui/UIQuad.h"

namespace runtime::ui {

bool ClipQuad(UIQuad& quad, const UIRect& clip) {
    const UIRect cut = UIRect::Intersect(quad.Area, clip);
    // Turning away an empty area here also keeps the division below from dividing by zero.
    if (cut.Empty() || quad.Area.Empty()) return false;
    const Vector2 uvPerUnit = quad.UV.Size() / quad.Area.Size();
    const Vector2 uvMin = quad.UV.Min() + (cut.Min() - quad.Area.Min()) * uvPerUnit;
    quad.UV = {uvMin.x, uvMin.y, cut.Width * uvPerUnit.x, cut.Height * uvPerUnit.y};
    quad.Area = cut;
    return true;
}

}  // namespace runtime::ui
