// The shape generators of Mesh. Round shapes are surfaces of revolution about y, built from a
// profile of (radius, height, outward normal) points.
#include "runtime/render/Mesh.h"

#include <array>
#include <cmath>
#include <numbers>

namespace runtime::render {

namespace {

struct ProfilePoint {
    float radius, y;
    Vector2 normal;  // (outward, up)
};

// Turns the profile about y, one row of vertices per point. The profile needs two points or more
// and must run from bottom to top, or the triangles would face inward. 13 points and 24 segments
// give 13 × 25 = 325 vertices and 12 × 24 × 6 = 1728 indices.
std::shared_ptr<Mesh> Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // The first column is repeated at the full turn, so that the texture's u can end at 1 instead
    // of jumping back to 0.
    const auto columns = std::uint32_t(segments + 1);
    for (std::size_t row = 0; row < profile.size(); ++row) {
        const ProfilePoint& p = profile[row];
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * std::numbers::pi_v<float> * float(s) / float(segments);
            const float c = std::cos(a), sn = std::sin(a);
            vertices.push_back({{p.radius * c, p.y, p.radius * sn},
                                glm::normalize(Vector3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                                {float(s) / float(segments), float(row) / float(profile.size() - 1)}});
        }
    }
    for (std::uint32_t row = 0; row + 1 < profile.size(); ++row)
        for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
            // a and b are neighbours in this row, c and d lie above them in the next.
            const std::uint32_t a = row * columns + s, b = a + 1, c = a + columns, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

/// A quarter or half circle of the profile: angles from `from` to `to` (radians, 0 = outward).
void Arc(std::vector<ProfilePoint>& profile, float radius, float centreY, float from, float to, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = from + (to - from) * float(i) / float(steps);
        const Vector2 n(std::cos(a), std::sin(a));
        // Rounding can make the cosine at a pole slightly negative, hence the clamp to 0.
        profile.push_back({std::max(0.0f, radius * n.x), centreY + radius * n.y, n});
    }
}

}  // namespace

std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    const Vector3 h = size * 0.5f;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    struct Face {
        Vector3 n, u, v;  // u × v = n, so the corners below run counter-clockwise from outside
    };
    const std::array<Face, 6> faces{{
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    }};
    // Counter-clockwise corners in units of u and v, which also map to UVs from 0 to 1.
    const std::array<Vector2, 4> corners{Vector2(-1, -1), Vector2(1, -1), Vector2(1, 1), Vector2(-1, 1)};
    for (const Face& f : faces) {
        const auto base = std::uint32_t(vertices.size());
        // The multiplication by `h` is per axis. For size (2, 4, 6), the first corner of the +x
        // face is (1, -1, 1) × (1, 2, 3) = (1, -2, 3). Faces share no vertices, so each keeps its
        // flat normal.
        for (const Vector2& c : corners) vertices.push_back({(f.n + f.u * c.x + f.v * c.y) * h, f.n, (c + 1.0f) * 0.5f});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return std::make_shared<Mesh>(std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int segments) {
    std::vector<ProfilePoint> profile;
    const float half = std::numbers::pi_v<float> / 2;
    // From the bottom pole to the top one, with at least 4 steps however few segments are asked
    // for.
    Arc(profile, radius, 0, -half, half, std::max(4, segments / 2));
    return Lathe(profile, std::max(6, segments));
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    std::vector<ProfilePoint> profile;
    const float half = std::numbers::pi_v<float> / 2;
    // Half the length of the straight part: height 2 and radius 0.5 give 0.5. A height below two
    // radii gives 0, which leaves a sphere taller than asked.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    const int steps = std::max(2, segments / 4);
    Arc(profile, radius, -straight, -half, 0, steps);
    // Both arcs have a point at the outward angle, and the band Lathe puts between those two rows
    // is the straight wall.
    Arc(profile, radius, straight, 0, half, steps);
    return Lathe(profile, std::max(6, segments));
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    const float y = height * 0.5f;
    // Each rim appears twice, once with the cap's normal and once with the wall's, which keeps the
    // edge sharp. The bands between such twins have no area.
    const std::vector<ProfilePoint> profile{
        {0, -y, {0, -1}}, {radius, -y, {0, -1}}, {radius, -y, {1, 0}},
        {radius, y, {1, 0}}, {radius, y, {0, 1}}, {0, y, {0, 1}},
    };
    return Lathe(profile, std::max(6, segments));
}

}  // namespace runtime::render
