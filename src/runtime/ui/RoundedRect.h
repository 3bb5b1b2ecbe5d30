#pragma once
// The quads of a filled rectangle with rounded corners, shared by images and focus rings.
#include "runtime/ui/UIQuad.h"

#include <vector>

namespace runtime::ui {

/// Appends `area` filled in `color` with corners of `radius` canvas units (at most half the
/// shorter side; 0 or less: square corners).
void AppendRoundedRect(std::vector<UIQuad>& out, const UIRect& area, float radius, Color color);

}  // namespace runtime::ui
