#pragma once
// A thin box from one point to another, queued as runtime gizmo lines: the dragger's rope and
// the balance rig's bones.
#include "runtime/core/Math.h"

namespace Ragdolls::Testing {

/// Queues a box `thickness` (m) wide from `from` to `to`; the gizmo matrix is identity again after.
void DrawGizmoBar(runtime::Vector3 from, runtime::Vector3 to, float thickness, runtime::Color color);

}  // namespace Ragdolls::Testing
