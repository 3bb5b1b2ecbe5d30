/*
 * Works out a component's role bits with a run of casts when its concrete type first turns up, and
 * answers from the list in this instance after that.
 */
#include "runtime/ui/ComponentRoles.h"

#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Mask.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Selectable.h"

namespace runtime::ui {

unsigned ComponentRoles::Of(const Component& component) {
    const std::type_info* type = &typeid(component);
    // Compares addresses, not names; a second type_info for one type would only add an entry with
    // equal roles.
    for (const Entry& e : _known)
        if (e.Type == type) return e.Roles;
    const Component* c = &component;
    const unsigned roles = (dynamic_cast<const RectTransform*>(c) ? Rect : 0u) |
                           (dynamic_cast<const ui::Mask*>(c) ? Mask : 0u) |
                           (dynamic_cast<const CanvasGroup*>(c) ? Group : 0u) |
                           (dynamic_cast<const ui::Canvas*>(c) ? Canvas : 0u) |
                           (dynamic_cast<const ui::Graphic*>(c) ? Graphic : 0u) |
                           (dynamic_cast<const ui::Selectable*>(c) ? Selectable : 0u);
    // A type with no role is stored too, as 0, so its casts are not run again.
    _known.push_back({type, roles});
    return roles;
}

}  // namespace runtime::ui
