/*
 * Keeps an indexed triangle list and builds a Bullet BVH shape from it on request. Each shape gets
 * its own copy of the arrays, so a later SetMesh leaves the memory of a live shape alone.
 */
#include "runtime/physics/MeshCollider.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

namespace runtime::physics {

namespace {

// The triangles, owned by the shape that reads them (Bullet only points at its arrays).
struct MeshArrays {
    // The pointers are taken from the members, after the moves, and hold only while neither vector
    // is resized.
    MeshArrays(std::vector<Vector3> v, std::vector<int> i) : vertices(std::move(v)), indices(std::move(i)) {
        btIndexedMesh part;
        part.m_numTriangles = int(indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices.data());
        part.m_triangleIndexStride = 3 * sizeof(int);
        part.m_numVertices = int(vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices.data());
        part.m_vertexStride = sizeof(Vector3);
        part.m_vertexType = PHY_FLOAT;
        triangles.addIndexedMesh(part, PHY_INTEGER);
    }
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    btTriangleIndexVertexArray triangles;
};

// MeshArrays must stay the first base: the BVH constructor reads the arrays, and they have to
// outlive the shape.
struct OwningMeshShape : private MeshArrays, public btBvhTriangleMeshShape {
    OwningMeshShape(std::vector<Vector3> v, std::vector<int> i)
        : MeshArrays(std::move(v), std::move(i)), btBvhTriangleMeshShape(&triangles, true) {}
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> indices) {
    // Drops an incomplete last triangle: 8 indices become 6.
    indices.resize(indices.size() / 3 * 3);
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape() const {
    if (_indices.empty()) return std::make_unique<btEmptyShape>();
    return std::make_unique<OwningMeshShape>(_vertices, _indices);
}

}  // namespace runtime::physics
