#pragma once
// Hands canvases to the renderer: screen canvases are drawn after all cameras, in draw order;
// world canvases right after their camera has rendered the scene, far to near, depth-tested
// against it. Quads that share a texture go out as one batch.
namespace runtime::render {
class Camera;
}

namespace runtime::ui {

class Canvas;

class CanvasRenderer {
public:
    /// Draws the canvas now with the current view (inside a camera's post-render or the overlay).
    static void Draw(const Canvas& canvas);
    /// Makes sure screen canvases are drawn every frame (idempotent).
    static void HookOverlay();
    /// Makes sure the world canvases seen through `camera` are drawn after it (idempotent).
    static void HookCamera(render::Camera& camera);
};

}  // namespace runtime::ui
