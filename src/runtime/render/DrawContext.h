#pragma once
// What the renderer is drawing with right now: the view, the frame's lighting inputs, and the
// streaming buffers for immediate geometry. Graphics and the renderer draw through it.
#include "runtime/core/Math.h"
#include "runtime/render/BillboardRenderer.h"
#include "runtime/render/Graphics.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace runtime::render {

class Material;
class Mesh;
class Shader;
class Texture;

/// The view a draw goes through.
struct View {
    Matrix4 ViewMatrix{1.0f};
    Matrix4 Projection{1.0f};
    Vector3 CameraPosition{0, 0, 0};
};

/// Per-frame lighting shared by every lit draw.
struct Lighting {
    Vector3 LightDirection{0, -1, 0};  // where the light travels
    Vector3 LightColor{0, 0, 0};       // linear, intensity included
    Matrix4 LightViewProjection{1.0f};
    unsigned ShadowMap = 0;
    float ShadowStrength = 0;
    float ShadowTexel = 0;  // 1 / shadow map size
    unsigned EnvironmentCubemap = 0;
};

class DrawContext {
public:
    DrawContext();
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    /// The context while the renderer draws, else nullptr.
    static DrawContext* Active();
    void SetActive(bool active);

    View Current;
    Lighting Light;
    int DrawCalls = 0;

    void DrawMesh(Mesh& mesh, const Matrix4& model, Material& material, Color tint);
    /// One triangle covering the viewport (shaders use Fullscreen.vert), "_MainTex" optional.
    void DrawFullscreen(Material& material, Texture* mainTexture = nullptr);
    void DrawLines(std::span<const Line> lines, Material& material);
    void DrawTriangles(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices, Material& material,
                       const Matrix4& model);
    void DrawBillboards(std::span<const BillboardRenderer::Particle> particles, Material& material);

private:
    struct LineVertex {
        Vector3 position;
        Color color;
    };
    void SetViewUniforms(Shader& shader, const Matrix4& model);
    void SetLightingUniforms(Shader& shader);
    static void BindMainTexture(Shader& shader, Texture& texture);

    unsigned _emptyVao = 0;
    unsigned _lineVao = 0, _lineVbo = 0;
    unsigned _uiVao = 0, _uiVbo = 0, _uiIbo = 0;
    unsigned _billboardVao = 0, _cornerVbo = 0, _instanceVbo = 0;
    std::vector<LineVertex> _lineVertices;
};

}  // namespace runtime::render
