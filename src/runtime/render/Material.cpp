/*
 * Stores shader inputs by name and sends them to GL in SetPass, together with the blend, depth and
 * culling state. The setters change only the maps or State and make no GL calls. SetPass uploads
 * everything each time, because uniform values stay in a program and another material may share
 * it.
 */
#include "runtime/render/Material.h"

#include <epoxy/gl.h>

namespace runtime::render {

namespace {

// Numbers without a case, 1 among them, give GL_ONE.
GLenum BlendFactor(int mode) {
    switch (mode) {
        case 0: return GL_ZERO;
        case 2: return GL_DST_COLOR;
        case 3: return GL_SRC_COLOR;
        case 4: return GL_ONE_MINUS_DST_COLOR;
        case 5: return GL_SRC_ALPHA;
        case 6: return GL_ONE_MINUS_SRC_COLOR;
        case 7: return GL_DST_ALPHA;
        case 8: return GL_ONE_MINUS_DST_ALPHA;
        case 10: return GL_ONE_MINUS_SRC_ALPHA;
        default: return GL_ONE;
    }
}

// 4 and unlisted numbers give GL_LEQUAL; 0 does not get here, since Apply switches the test off
// first.
GLenum DepthFunction(int test) {
    switch (test) {
        case 1: return GL_NEVER;
        case 2: return GL_LESS;
        case 3: return GL_EQUAL;
        case 5: return GL_GREATER;
        case 6: return GL_NOTEQUAL;
        case 7: return GL_GEQUAL;
        case 8: return GL_ALWAYS;
        default: return GL_LEQUAL;
    }
}

// Sets both the on and the off side of each switch, so nothing carries over from the material
// drawn before.
void Apply(const RenderState& s) {
    // One and Zero mean source × 1 + target × 0, a plain overwrite that needs no blending.
    // Overlay's 5 and 10 give source × alpha + target × (1 − alpha).
    if (s.SrcBlend == 1 && s.DstBlend == 0) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        glBlendFunc(BlendFactor(s.SrcBlend), BlendFactor(s.DstBlend));
    }
    if (s.ZTest == 0) {
        glDisable(GL_DEPTH_TEST);
    } else {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(DepthFunction(s.ZTest));
    }
    // GL writes no depth while the depth test is disabled, so ZWrite matters only when ZTest is
    // not 0.
    glDepthMask(s.ZWrite ? GL_TRUE : GL_FALSE);
    if (s.Cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(s.Cull == 1 ? GL_FRONT : GL_BACK);
    }
}

// Texture units below this are the renderer's (shadow map, reflection cubemap, blit source).
constexpr int kFirstMaterialUnit = 4;

}  // namespace

// White from the start, so GetMainColor does not return the transparent black of an unset name.
Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) { SetColor("_Color", {1, 1, 1, 1}); }

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

std::shared_ptr<Material> Material::Lit(Color color, float shininess, float reflectivity) {
    auto material = std::make_shared<Material>("Lit");
    material->SetColor("_Color", color);
    material->SetFloat("_Shininess", shininess);
    material->SetFloat("_Specular", 0.35f);
    material->SetFloat("_Reflectivity", reflectivity);
    return material;
}

// Colours and vectors share one map, so setting either replaces the other under the same name.
void Material::SetColor(const std::string& name, Color value) { _vectors[name] = {value.r, value.g, value.b, value.a}; }
void Material::SetFloat(const std::string& name, float value) { _floats[name] = value; }
void Material::SetVector(const std::string& name, Vector4 value) { _vectors[name] = value; }
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> texture) { _textures[name] = std::move(texture); }

void Material::SetInt(const std::string& name, int value) {
    if (name == "_SrcBlend") State.SrcBlend = value;
    else if (name == "_DstBlend") State.DstBlend = value;
    else if (name == "_ZTest") State.ZTest = value;
    else if (name == "_ZWrite") State.ZWrite = value != 0;
    else if (name == "_Cull") State.Cull = value;
    else _ints[name] = value;
}

Color Material::GetColor(const std::string& name) const {
    const auto it = _vectors.find(name);
    return it == _vectors.end() ? Color{0, 0, 0, 0} : Color{it->second.x, it->second.y, it->second.z, it->second.w};
}

float Material::GetFloat(const std::string& name) const {
    const auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const auto it = _textures.find(name);
    return it == _textures.end() ? nullptr : it->second;
}

void Material::SetPass(int /*pass*/) {
    // glUniform calls write to the program in use, so this must come first.
    _shader->Use();
    Apply(State);
    for (const auto& [name, v] : _vectors) glUniform4f(_shader->Uniform(name), v.x, v.y, v.z, v.w);
    for (const auto& [name, f] : _floats) glUniform1f(_shader->Uniform(name), f);
    for (const auto& [name, i] : _ints) glUniform1i(_shader->Uniform(name), i);
    int unit = kFirstMaterialUnit;
    // Units go out in name order and null textures take none: of three entries with the second
    // null, the others get units 4 and 5.
    for (const auto& [name, texture] : _textures) {
        if (!texture) continue;
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture->GpuTexture());
        glUniform1i(_shader->Uniform(name), unit++);
    }
    // Leaves unit 0 active for later binds that do not choose a unit themselves.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace runtime::render
