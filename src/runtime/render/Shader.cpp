/*
 * Turns a shader name into a linked GL program in two stages. Find and the constructor only work
 * out file paths and touch no GL, so they run without a context; Use compiles on the first call
 * and again when the context that owned the program has gone. Found shaders are shared through one
 * cache, which SetDirectory empties. Call Use before Uniform, since locations come from the linked
 * program.
 */
#include "runtime/render/Shader.h"

#include "runtime/render/GpuContext.h"
#include "runtime/storage/AssetDirectory.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace runtime::render {

namespace {

std::string& Directory() {
    static std::string directory = (AssetDirectory() / "shaders").string();
    return directory;
}

// The transparent comparator lets Find look up a string_view without building a string. The map
// holds a share of each shader, so one stays loaded even when nobody else keeps it.
std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> cache;
    return cache;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ShaderError(fmt::format("shader file not found: {}", path));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Hands the caller a shader object it must delete. The file is read before glCreateShader, so a
// missing file leaves no GL object behind.
GLuint CompileStage(GLenum stage, const std::string& path) {
    const std::string source = ReadFile(path);
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw ShaderError(fmt::format("shader {} does not compile: {}", path, log));
    }
    return shader;
}

}  // namespace

Shader::Shader(std::string name) : _name(std::move(name)) {
    const std::string base = Directory() + "/" + _name;
    _fragmentPath = base + ".frag";
    if (!std::filesystem::exists(_fragmentPath)) throw ShaderError(fmt::format("shader file not found: {}", _fragmentPath));
    _vertexPath = std::filesystem::exists(base + ".vert") ? base + ".vert" : Directory() + "/Fullscreen.vert";
}

Shader::~Shader() {
    if (gpu::Owns(_contextGeneration)) glDeleteProgram(_program);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& cache = Cache();
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    // If the constructor throws, nothing has been cached yet, so a later Find for the same name
    // looks at the disk again.
    auto shader = std::make_shared<Shader>(std::string(name));
    cache.emplace(std::string(name), shader);
    return shader;
}

// Shaders already handed out stay usable with their old paths; only later Find calls read the new
// directory.
void Shader::SetDirectory(std::string directory) {
    Directory() = std::move(directory);
    Cache().clear();
}

void Shader::Compile() {
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, _vertexPath);
    GLuint fragment = 0;
    try {
        fragment = CompileStage(GL_FRAGMENT_SHADER, _fragmentPath);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vertex);
    glAttachShader(_program, fragment);
    glLinkProgram(_program);
    // GL only marks an attached shader for deletion, so both stages live on until the program
    // itself is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        glDeleteProgram(_program);
        _program = 0;
        throw ShaderError(fmt::format("shader {} does not link: {}", _name, log));
    }
    _uniforms.clear();
    // Recorded last: after a failed compile or link the old value stands, and the next Use tries
    // again.
    _contextGeneration = gpu::Generation();
}

void Shader::Use() {
    if (!gpu::Owns(_contextGeneration)) Compile();
    glUseProgram(_program);
}

int Shader::Uniform(const std::string& name) {
    if (const auto it = _uniforms.find(name); it != _uniforms.end()) return it->second;
    const int location = glGetUniformLocation(_program, name.c_str());
    // A location of -1 is stored too, so a name the program lacks costs one GL query, not one a
    // frame.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace runtime::render
