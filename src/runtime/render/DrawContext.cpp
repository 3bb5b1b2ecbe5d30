/*
 * Turns meshes, fullscreen passes, lines, interface triangles and billboards into OpenGL draw
 * calls. Vertex layouts are recorded once in the constructor; the dynamic kinds then refill their
 * buffers on each draw. The draw methods read the shared Current view, and most also read Light,
 * so both must be set beforehand. Each one applies the material first, because uniforms go to the
 * program in use, then sets uniforms, binds geometry, draws and counts the call.
 */
#include "runtime/render/DrawContext.h"

#include "runtime/render/GpuContext.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/RenderSettings.h"
#include "runtime/render/Shader.h"
#include "runtime/render/Texture2D.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstddef>

namespace runtime::render {

namespace {

// Non-owning; SetActive changes it and the destructor clears it if it points at the dying context.
DrawContext* active = nullptr;

// Texture units the renderer owns (materials bind theirs from unit 4).
constexpr int kShadowUnit = 0;
constexpr int kEnvironmentUnit = 1;
constexpr int kMainTextureUnit = 2;

// Approximates the sRGB curve with a plain power, so 0.5 becomes about 0.218. Intensity is
// multiplied in afterwards, in linear space.
float ToLinear(float c) { return std::pow(c, 2.2f); }
void SetColor3(int location, Color c, float scale) {
    glUniform3f(location, ToLinear(c.r) * scale, ToLinear(c.g) * scale, ToLinear(c.b) * scale);
}

// Writes to whichever buffer is bound to `target`. Replacing the whole store on each upload lets
// the driver hand out fresh memory instead of waiting for draws still reading the old data.
template <class T>
void Upload(GLenum target, std::span<const T> data) {
    glBufferData(target, GLsizeiptr(data.size_bytes()), data.data(), GL_STREAM_DRAW);
}

// Records the layout in the bound vertex array together with the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound first. Divisor 0 advances per vertex, 1 per instance.
void FloatAttribute(GLuint index, GLint size, GLsizei stride, std::size_t offset, GLuint divisor = 0) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(index, divisor);
}

}  // namespace

DrawContext::DrawContext() {
    // Core-profile OpenGL refuses to draw without a vertex array bound, even when the shader reads
    // no attributes.
    glGenVertexArrays(1, &_emptyVao);

    glGenVertexArrays(1, &_lineVao);
    glGenBuffers(1, &_lineVbo);
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(3, 4, sizeof(LineVertex), offsetof(LineVertex, color));

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glGenBuffers(1, &_uiIbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // The element buffer binding is part of the vertex array's state, so DrawTriangles gets it
    // back just by binding _uiVao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIbo);
    FloatAttribute(0, 3, sizeof(UIVertex), offsetof(UIVertex, Position));
    FloatAttribute(2, 2, sizeof(UIVertex), offsetof(UIVertex, UV));
    FloatAttribute(3, 4, sizeof(UIVertex), offsetof(UIVertex, Color));

    using Particle = BillboardRenderer::Particle;
    // Two triangles forming a square of side 1 around the origin, so multiplying a corner by a
    // particle's size yields its full width.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &_billboardVao);
    glGenBuffers(1, &_cornerVbo);
    glGenBuffers(1, &_instanceVbo);
    glBindVertexArray(_billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, _cornerVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    FloatAttribute(0, 2, 2 * sizeof(float), 0);
    // Attributes already set keep the corner buffer; those below read the instance buffer, one
    // particle per square.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    FloatAttribute(1, 3, sizeof(Particle), offsetof(Particle, Position), 1);
    FloatAttribute(2, 1, sizeof(Particle), offsetof(Particle, Size), 1);
    FloatAttribute(3, 4, sizeof(Particle), offsetof(Particle, Color), 1);
    // Unbound so that later element buffer bindings elsewhere cannot alter the billboard array.
    glBindVertexArray(0);
}

DrawContext::~DrawContext() {
    if (active == this) active = nullptr;
    // At generation 0 no GL call is made and the names are simply dropped.
    if (gpu::Generation() == 0) return;
    const GLuint arrays[] = {_emptyVao, _lineVao, _uiVao, _billboardVao};
    const GLuint buffers[] = {_lineVbo, _uiVbo, _uiIbo, _cornerVbo, _instanceVbo};
    glDeleteVertexArrays(4, arrays);
    glDeleteBuffers(5, buffers);
}

DrawContext* DrawContext::Active() { return active; }
// Switching off affects only this context; if another has become active since, it stays active.
void DrawContext::SetActive(bool on) { active = on ? this : (active == this ? nullptr : active); }

void DrawContext::SetViewUniforms(Shader& shader, const Matrix4& model) {
    const Matrix4 viewProjection = Current.Projection * Current.ViewMatrix;
    glUniformMatrix4fv(shader.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(shader.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    // The inverse transpose keeps normals perpendicular to surfaces under uneven scale: a model
    // scaled by (2, 1, 1) scales normals by (0.5, 1, 1). Taking the 3×3 part leaves translation
    // out.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(shader.Uniform("uNormalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform3fv(shader.Uniform("uCameraPos"), 1, glm::value_ptr(Current.CameraPosition));
}

void DrawContext::SetLightingUniforms(Shader& shader) {
    glUniform3fv(shader.Uniform("uLightDir"), 1, glm::value_ptr(Light.LightDirection));
    glUniform3fv(shader.Uniform("uLightColor"), 1, glm::value_ptr(Light.LightColor));
    SetColor3(shader.Uniform("uAmbientSky"), RenderSettings::AmbientSkyColor, RenderSettings::AmbientIntensity);
    SetColor3(shader.Uniform("uAmbientGround"), RenderSettings::AmbientGroundColor, RenderSettings::AmbientIntensity);
    SetColor3(shader.Uniform("uSkyTop"), RenderSettings::SkyTopColor, 1);
    SetColor3(shader.Uniform("uSkyHorizon"), RenderSettings::SkyHorizonColor, 1);
    SetColor3(shader.Uniform("uSkyBottom"), RenderSettings::SkyBottomColor, 1);
    glUniformMatrix4fv(shader.Uniform("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(Light.LightViewProjection));
    // Without a shadow map the strength is forced to 0, whatever the light asks for.
    glUniform1f(shader.Uniform("uShadowStrength"), Light.ShadowMap ? Light.ShadowStrength : 0.0f);
    glUniform1f(shader.Uniform("uShadowTexel"), Light.ShadowTexel);
    glUniform1i(shader.Uniform("uShadowMap"), kShadowUnit);
    glUniform1i(shader.Uniform("uEnvMap"), kEnvironmentUnit);
    glUniform1i(shader.Uniform("uHasEnv"), Light.EnvironmentCubemap != 0);
    glActiveTexture(GL_TEXTURE0 + kShadowUnit);
    glBindTexture(GL_TEXTURE_2D, Light.ShadowMap);
    glActiveTexture(GL_TEXTURE0 + kEnvironmentUnit);
    glBindTexture(GL_TEXTURE_CUBE_MAP, Light.EnvironmentCubemap);
    // Unit 0 is also the shadow unit, so code that binds a 2D texture after this without choosing
    // a unit replaces the shadow map binding.
    glActiveTexture(GL_TEXTURE0);
}

void DrawContext::DrawMesh(Mesh& mesh, const Matrix4& model, Material& material, Color tint) {
    material.SetPass();
    Shader& shader = material.GetShader();
    SetViewUniforms(shader, model);
    SetLightingUniforms(shader);
    // The tint multiplies the material's colour channel by channel, so white leaves it unchanged.
    // It goes only into the uniform; the material keeps its own colour for other meshes.
    const Color base = material.GetMainColor();
    glUniform4f(shader.Uniform("_Color"), base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a);
    mesh.Bind();
    glDrawElements(GL_TRIANGLES, mesh.IndexCount(), GL_UNSIGNED_INT, nullptr);
    ++DrawCalls;
}

void DrawContext::BindMainTexture(Shader& shader, Texture& texture) {
    glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);
    glBindTexture(GL_TEXTURE_2D, texture.GpuTexture());
    glUniform1i(shader.Uniform("_MainTex"), kMainTextureUnit);
    glActiveTexture(GL_TEXTURE0);
}

void DrawContext::DrawFullscreen(Material& material, Texture* mainTexture) {
    material.SetPass();
    Shader& shader = material.GetShader();
    // Done after SetPass so that this texture takes the place of the material's own _MainTex for
    // this draw; with null the material's choice stands.
    if (mainTexture) BindMainTexture(shader, *mainTexture);
    // Lets the shader turn a screen position back into a world-space one.
    const Matrix4 inverse = glm::inverse(Current.Projection * Current.ViewMatrix);
    glUniformMatrix4fv(shader.Uniform("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    SetLightingUniforms(shader);
    glUniform3fv(shader.Uniform("uCameraPos"), 1, glm::value_ptr(Current.CameraPosition));
    glBindVertexArray(_emptyVao);
    // Three vertices without attributes: the vertex shader has to derive positions from the vertex
    // index. One triangle covers the screen without the diagonal seam of two.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++DrawCalls;
}

void DrawContext::DrawLines(std::span<const Line> lines, Material& material) {
    if (lines.empty()) return;
    // Clearing keeps the capacity, so repeated draws of similar size need no new allocation.
    _lineVertices.clear();
    for (const Line& l : lines) {
        // Each line has its own matrix, so endpoints are moved to world space here and the batch
        // goes out in one call with an identity model matrix. The w component is dropped, which
        // requires affine matrices.
        _lineVertices.push_back({Vector3(l.Matrix * Vector4(l.A, 1)), l.Color});
        _lineVertices.push_back({Vector3(l.Matrix * Vector4(l.B, 1)), l.Color});
    }
    material.SetPass();
    SetViewUniforms(material.GetShader(), Matrix4(1.0f));
    glBindVertexArray(_lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, _lineVbo);
    Upload(GL_ARRAY_BUFFER, std::span<const LineVertex>(_lineVertices));
    glDrawArrays(GL_LINES, 0, GLsizei(_lineVertices.size()));
    ++DrawCalls;
}

void DrawContext::DrawTriangles(std::span<const UIVertex> vertices, std::span<const std::uint32_t> indices,
                                Material& material, const Matrix4& model) {
    if (vertices.empty() || indices.empty()) return;
    material.SetPass();
    glDisable(GL_CULL_FACE);  // interface geometry is seen from either side
    Shader& shader = material.GetShader();
    SetViewUniforms(shader, model);
    // Gives the shader a white texture to sample when the material has none, so a multiplied
    // vertex colour comes through unchanged.
    if (!material.GetTexture("_MainTex")) BindMainTexture(shader, Texture2D::White());
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    Upload(GL_ARRAY_BUFFER, vertices);
    // Must follow the vertex array binding above; otherwise the indices would go into the element
    // buffer of whichever array was bound before.
    Upload(GL_ELEMENT_ARRAY_BUFFER, indices);
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++DrawCalls;
}

void DrawContext::DrawBillboards(std::span<const BillboardRenderer::Particle> particles, Material& material) {
    if (particles.empty()) return;
    material.SetPass();
    Shader& shader = material.GetShader();
    SetViewUniforms(shader, Matrix4(1.0f));
    SetLightingUniforms(shader);
    const Matrix4& v = Current.ViewMatrix;
    // GLM stores columns first, so these pick the first two rows of the view rotation, which are
    // the camera's right and up axes in world space.
    glUniform3f(shader.Uniform("uCamRight"), v[0][0], v[1][0], v[2][0]);
    glUniform3f(shader.Uniform("uCamUp"), v[0][1], v[1][1], v[2][1]);
    glBindVertexArray(_billboardVao);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    Upload(GL_ARRAY_BUFFER, particles);
    // Six corners are drawn once per particle, so 100 particles take one call and 600 vertices.
    // They are drawn in the order given, with no sorting here, which matters for overlapping
    // blended sprites.
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(particles.size()));
    ++DrawCalls;
}

}  // namespace runtime::render
