#pragma once
// A shader plus its inputs: colours, floats, textures, and the render state (blend, depth,
// culling). Render-state integers use these numbers, also settable by name with SetInt:
//   "_SrcBlend" / "_DstBlend": 0 Zero, 1 One, 2 DstColor, 3 SrcColor, 4 OneMinusDstColor,
//       5 SrcAlpha, 6 OneMinusSrcColor, 7 DstAlpha, 8 OneMinusDstAlpha, 10 OneMinusSrcAlpha
//   "_ZTest": 0 off, 2 Less, 4 LessEqual, 8 Always     "_ZWrite": 0 / 1
//   "_Cull": 0 off, 1 front faces, 2 back faces
// The lit shader reads "_Color" (base colour, sRGB), "_Shininess" (Blinn-Phong exponent),
// "_Specular" (0..1) and "_Reflectivity" (0..1, mirror share from the reflection probe).
#include "runtime/core/Math.h"
#include "runtime/render/Shader.h"
#include "runtime/render/Texture.h"

#include <map>
#include <memory>
#include <string>

namespace runtime::render {

struct RenderState {
    int SrcBlend = 1;
    int DstBlend = 0;
    int ZTest = 4;
    bool ZWrite = true;
    int Cull = 2;
    /// Alpha blending over what is there, no depth test or writes, no culling (interface, overlays).
    static RenderState Overlay() { return {5, 10, 0, false, 0}; }
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    /// Shorthand for Material(Shader::Find(shaderName)).
    explicit Material(std::string_view shaderName);
    /// A lit material of this colour (sRGB) and shininess.
    static std::shared_ptr<Material> Lit(Color color, float shininess = 32, float reflectivity = 0);

    Shader& GetShader() const { return *_shader; }
    RenderState State;
    /// Alpha-blended and drawn after the opaque objects, far to near.
    bool Transparent = false;

    void SetColor(const std::string& name, Color value);
    void SetFloat(const std::string& name, float value);
    void SetVector(const std::string& name, Vector4 value);
    /// Render-state names (see above) set State; any other name is an int uniform.
    void SetInt(const std::string& name, int value);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> texture);
    Color GetColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;

    /// "_Color", the main colour.
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color c) { SetColor("_Color", c); }

    /// Makes the shader current with every property and the render state (renderer only).
    void SetPass(int pass = 0);

private:
    std::shared_ptr<Shader> _shader;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, float> _floats;
    std::map<std::string, int> _ints;
    std::map<std::string, std::shared_ptr<Texture>> _textures;
};

}  // namespace runtime::render
