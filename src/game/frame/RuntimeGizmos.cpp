/*
 * Breaks boxes and spheres down into single lines. Every shape ends in DrawLine, which stores the
 * current matrix with each line, so changing the matrix later leaves queued lines as they were.
 */
#include "game/frame/RuntimeGizmos.h"

#include "game/frame/GizmoManager.h"

#include <cmath>

using runtime::Vector3;

runtime::Matrix4 RuntimeGizmos::matrix{1.0f};

void RuntimeGizmos::DrawLine(Vector3 a, Vector3 b, runtime::Color color) {
    if (!GizmoManager::Show) return;
    GizmoManager::lines.push_back({a, b, color, matrix});
}

void RuntimeGizmos::DrawBox(Vector3 position, Vector3 size, runtime::Color color) {
    if (!GizmoManager::Show) return;
    const Vector3 h = size / 2.0f;
    const Vector3& p = position;
    // Corners 0 to 3 go around the low-Z face; corner k + 4 lies opposite corner k on the high-Z
    // face.
    const Vector3 c[8] = {
        {p.x - h.x, p.y - h.y, p.z - h.z}, {p.x + h.x, p.y - h.y, p.z - h.z},
        {p.x + h.x, p.y + h.y, p.z - h.z}, {p.x - h.x, p.y + h.y, p.z - h.z},
        {p.x - h.x, p.y - h.y, p.z + h.z}, {p.x + h.x, p.y - h.y, p.z + h.z},
        {p.x + h.x, p.y + h.y, p.z + h.z}, {p.x - h.x, p.y + h.y, p.z + h.z},
    };
    // Four edges of the low-Z face, four of the high-Z face, then the four joining them.
    constexpr int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges) DrawLine(c[e[0]], c[e[1]], color);
}

void RuntimeGizmos::DrawSphere(Vector3 position, float diameter, runtime::Color color, int resolution) {
    if (!GizmoManager::Show || resolution <= 0) return;
    // The angle per segment in radians: a resolution of 4 gives 90 degrees, about 1.571.
    const float step = (360.0f / float(resolution)) * 0.017453292f;
    const float r = diameter * 0.5f;
    for (int k = 0; k < resolution; ++k) {
        // Each segment starts where the previous one ended, and the last ends at a full turn,
        // closing the circle.
        const float a = step * float(k), b = step * float(k + 1);
        const float ca = std::cos(a) * r, sa = std::sin(a) * r, cb = std::cos(b) * r, sb = std::sin(b) * r;
        DrawLine(position + Vector3(ca, sa, 0), position + Vector3(cb, sb, 0), color);
        DrawLine(position + Vector3(0, sa, ca), position + Vector3(0, sb, cb), color);
        DrawLine(position + Vector3(sa, 0, ca), position + Vector3(sb, 0, cb), color);
    }
}
