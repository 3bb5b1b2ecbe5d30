#pragma once
// Immediate drawing for code that runs while the renderer is drawing: inside a camera's
// OnPostRender / OnRenderImage, or inside OnRenderOverlay (after all cameras, on the screen,
// with a pixel projection: origin bottom-left, y up, 1 unit = 1 px). Outside those the calls
// do nothing.
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <cstdint>
#include <span>

namespace runtime::render {

class Material;
class Mesh;
class RenderTexture;

/// One segment; `Matrix` transforms both ends before the view does.
struct Line {
    Vector3 A{0, 0, 0};
    Vector3 B{0, 0, 0};
    runtime::Color Color;
    Matrix4 Matrix{1.0f};
};

/// Vertex of 2D or world-space interface geometry.
struct UIVertex {
    Vector3 Position{0, 0, 0};
    Vector2 UV{0, 0};
    runtime::Color Color;
};

class Graphics {
public:
    /// Full-screen copy of `source` into `destination` (nullptr: the screen) through `material`
    /// (its "_MainTex" becomes `source`; nullptr: a plain copy).
    static void Blit(RenderTexture* source, RenderTexture* destination, Material* material = nullptr);
    /// Draws every line as GL lines with `material`'s render state (a colour shader such as
    /// "Hidden/Internal-Colored"), in order, in one batch.
    static void DrawLines(std::span<const Line> lines, Material& material);
    /// Draws a mesh at `model` with `material` in the current view.
    static void DrawMeshNow(Mesh& mesh, const Matrix4& model, Material& material);
    /// Draws indexed triangles at `model` with `material`, never culled (shader "UI": "_MainTex" ×
    /// vertex colour × "_Color"; give it RenderState::Overlay() to blend).
    static void DrawTriangles(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                              Material& material, const Matrix4& model = Matrix4(1.0f));

    /// After all cameras of the frame, for screen-space interface drawing.
    static Event<> OnRenderOverlay;
    /// True while drawing is possible (a context exists and the renderer is drawing).
    static bool CanDraw();
};

}  // namespace runtime::render
