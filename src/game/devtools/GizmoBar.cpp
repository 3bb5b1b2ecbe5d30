/*
 * Draws a bar between two points by loading a stretched, turned unit box into the shared gizmo
 * matrix and then resetting it.
 */
#include "game/devtools/GizmoBar.h"

#include "game/frame/RuntimeGizmos.h"

namespace Ragdolls::Testing {

void DrawGizmoBar(runtime::Vector3 from, runtime::Vector3 to, float thickness, runtime::Color color) {
    const runtime::Vector3 span = to - from;
    const float length = glm::length(span);
    // Equal points give no direction, and the division below would be by zero.
    if (length <= 0) return;
    // Translate to `from`, turn +y onto `to`, stretch the unit box along it.
    const glm::mat3 turn = glm::mat3_cast(runtime::FromToRotation({0, 1, 0}, span / length));
    runtime::Matrix4 bar(1);
    bar[0] = runtime::Vector4(turn[0] * thickness, 0);
    bar[1] = runtime::Vector4(turn[1] * length, 0);
    bar[2] = runtime::Vector4(turn[2] * thickness, 0);
    bar[3] = runtime::Vector4(from, 1);
    RuntimeGizmos::matrix = bar;
    // Centred at y 0.5, the box spans 0 to 1 along y, which the matrix maps onto `from` and `to`.
    RuntimeGizmos::DrawBox({0, 0.5f, 0}, {1, 1, 1}, color);
    RuntimeGizmos::matrix = runtime::Matrix4(1);
}

}  // namespace Ragdolls::Testing
