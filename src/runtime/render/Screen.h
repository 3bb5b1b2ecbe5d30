#pragma once
// The size of the screen the cameras draw to, px. With a window it follows the drawable size;
// headless it is whatever was set (1280 × 720 at start).
namespace runtime::render {

class Screen {
public:
    static int Width();
    static int Height();
    /// Set by the window on every resize; tests may set it headless.
    static void SetSize(int widthPx, int heightPx);
};

}  // namespace runtime::render
