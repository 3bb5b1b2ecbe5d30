#pragma once
// Triangle geometry shared by any number of renderers. Units are metres. The generators make
// closed shapes centred on the origin with outward normals.
#include "runtime/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace runtime::render {

struct Vertex {
    Vector3 Position{0, 0, 0};  ///< m
    Vector3 Normal{0, 1, 0};
    Vector2 UV{0, 0};
};

class Mesh {
public:
    Mesh(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    /// Box with edge lengths `size`, m.
    static std::shared_ptr<Mesh> Box(Vector3 size);
    /// UV sphere of `radius` m.
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 24);
    /// Capsule along y: total `height` m (caps included), `radius` m.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 20);
    /// Closed cylinder along y, `height` m, `radius` m.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 24);

    const std::vector<Vertex>& Vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& Indices() const { return _indices; }
    /// Bounding sphere in mesh space: centre and radius, m.
    Vector3 BoundsCenter() const { return _boundsCenter; }
    float BoundsRadius() const { return _boundsRadius; }

    /// Binds the vertex array, uploading it first if needed (renderer only).
    void Bind();
    int IndexCount() const { return static_cast<int>(_indices.size()); }

private:
    std::vector<Vertex> _vertices;
    std::vector<std::uint32_t> _indices;
    Vector3 _boundsCenter{0, 0, 0};
    float _boundsRadius = 0;
    unsigned _vao = 0, _vbo = 0, _ibo = 0;
    unsigned long _contextGeneration = 0;
};

}  // namespace runtime::render
