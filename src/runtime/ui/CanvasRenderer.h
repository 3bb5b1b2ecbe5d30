#pragma once
// Hands canvases to the renderer: screen canvases are drawn after all cameras, in draw order;
// a world canvas is drawn right after its camera has rendered the scene, depth-tested against
// it. Quads that share a texture go out as one batch.
namespace runtime::ui {

class Canvas;

class CanvasRenderer {
public:
    /// Draws the canvas now with the current view (inside a camera's post-render or the overlay).
    static void Draw(const Canvas& canvas);
    /// Makes sure screen canvases are drawn every frame (idempotent).
    static void HookOverlay();
};

}  // namespace runtime::ui
