#pragma once
// The one primitive every interface element draws: an axis-aligned quad in canvas units with a
// texture rectangle. Keeping everything axis-aligned makes rect masks exact on the CPU.
#include "runtime/core/Math.h"
#include "runtime/ui/UIRect.h"

namespace runtime::ui {

class Font;

/// Which texture a quad samples.
enum class QuadFill {
    Solid,   ///< plain colour
    Corner,  ///< the shared anti-aliased disc, for rounded corners
    Glyph,   ///< the glyph atlas of `Font`
};

struct UIQuad {
    UIRect Area;
    UIRect UV;  ///< texture coordinates, v up (0 = bottom row)
    runtime::Color Color;
    QuadFill Fill = QuadFill::Solid;
    const class Font* Font = nullptr;
};

/// Cuts `quad` to `clip`, moving its texture coordinates with it. False when nothing is left.
bool ClipQuad(UIQuad& quad, const UIRect& clip);

}  // namespace runtime::ui
