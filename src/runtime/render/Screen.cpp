/*
 * Holds one program-wide screen size in pixels and raises sizes below 1 to 1, so dividing works.
 */
#include "runtime/render/Screen.h"

namespace runtime::render {

namespace {
int width = 1280;
int height = 720;
}  // namespace

int Screen::Width() { return width; }
int Screen::Height() { return height; }
void Screen::SetSize(int widthPx, int heightPx) {
    width = widthPx > 0 ? widthPx : 1;
    height = heightPx > 0 ? heightPx : 1;
}

}  // namespace runtime::render
