#pragma once
// A GLSL program loaded by name from assets/shaders: NAME.vert and NAME.frag, GLSL 330 core
// bodies kept GLES 3.0 compatible. A shader without its own .vert uses Fullscreen.vert (for
// full-screen copies). Compiled on first use; a missing file or a compile error throws
// ShaderError naming the file.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace runtime::render {

class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Shader {
public:
    /// The shared shader with this name: "Lit", "UI", "Particle", "Blit", "Sky",
    /// "Hidden/Internal-Colored" (lines), or any other pair of files in the directory.
    /// Throws ShaderError when its .frag does not exist.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// Where shader files are read from (assets/shaders by default).
    static void SetDirectory(std::string directory);
    ~Shader();

    const std::string& Name() const { return _name; }
    /// Makes the program current, compiling it first if needed (renderer only).
    void Use();
    /// Location of a uniform (-1 if the program has none of that name); cached.
    int Uniform(const std::string& name);

    explicit Shader(std::string name);  // use Find()

private:
    std::string _name;
    std::string _vertexPath, _fragmentPath;
    unsigned _program = 0;
    unsigned long _contextGeneration = 0;
    std::unordered_map<std::string, int> _uniforms;
    void Compile();
};

}  // namespace runtime::render
