/*
 * Keeps the geometry in memory and uploads it on the first Bind in each GL context. The stored
 * generation decides whether the GL names are still valid: if not, Bind makes new ones and the
 * destructor deletes nothing. The CPU copy must therefore stay for the mesh's whole life.
 */
#include "runtime/render/Mesh.h"

#include "runtime/render/GpuContext.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace runtime::render {

Mesh::Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : _vertices(std::move(vertices)), _indices(std::move(indices)) {
    if (_vertices.empty()) return;
    Vector3 lo = _vertices.front().Position, hi = lo;
    for (const Vertex& v : _vertices) {
        lo = glm::min(lo, v.Position);
        hi = glm::max(hi, v.Position);
    }
    // The centre is the middle of the bounding box and the radius reaches the farthest vertex: a 2
    // × 2 × 2 box gives the origin and about 1.73.
    _boundsCenter = (lo + hi) * 0.5f;
    for (const Vertex& v : _vertices) _boundsRadius = std::max(_boundsRadius, glm::length(v.Position - _boundsCenter));
}

Mesh::~Mesh() {
    if (!gpu::Owns(_contextGeneration)) return;
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

void Mesh::Bind() {
    if (gpu::Owns(_contextGeneration)) {
        glBindVertexArray(_vao);
        return;
    }
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    // Bound before the index buffer and attributes, because the vertex array records both.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_indices.size() * sizeof(std::uint32_t)), _indices.data(), GL_STATIC_DRAW);
    const auto attribute = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(Vertex, Position));
    attribute(1, 3, offsetof(Vertex, Normal));
    attribute(2, 2, offsetof(Vertex, UV));
    _contextGeneration = gpu::Generation();
}

}  // namespace runtime::render
