/*
 * Picks the live scope that has the focus from the registry that enabling and disabling maintain,
 * and gathers the focusable controls below a scope afresh on each call.
 */
#include "runtime/ui/FocusScope.h"

#include "runtime/core/Object.h"
#include "runtime/render/RenderRegistry.h"
#include "runtime/ui/Selectable.h"

namespace runtime::ui {

namespace {

using Registry = render::RenderRegistry<FocusScope>;
long openings = 0;

}  // namespace

FocusScope* FocusScope::Active() {
    FocusScope* best = nullptr;
    for (FocusScope* scope : Registry::All())
        if (!best || scope->Priority > best->Priority || (scope->Priority == best->Priority && scope->_opened > best->_opened))
            best = scope;
    return best;
}

std::vector<Selectable*> FocusScope::Focusable() const {
    std::vector<Selectable*> all = GetObject().GetComponentsInChildren<Selectable>();
    std::erase_if(all, [](const Selectable* s) { return !s->IsFocusable(); });
    return all;
}

void FocusScope::OnEnable() {
    // Each enabling takes a higher number, so a scope that is hidden and shown again counts as the
    // latest and wins among equal priorities.
    _opened = ++openings;
    Registry::Add(this);
}

void FocusScope::OnDisable() { Registry::Remove(this); }

}  // namespace runtime::ui
