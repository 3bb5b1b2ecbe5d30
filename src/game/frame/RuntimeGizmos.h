#pragma once
// Debug shapes any code can queue during a frame; a GizmoManager draws them after its camera
// has rendered. Nothing is queued while GizmoManager::Show is false.
#include "runtime/core/Math.h"

class RuntimeGizmos {
public:
    /// Captured by every line queued from now on; the identity means world coordinates.
    static runtime::Matrix4 matrix;

    static void DrawLine(runtime::Vector3 a, runtime::Vector3 b, runtime::Color color);
    /// The 12 edges of the axis-aligned box centred on `position` with edge lengths `size` (m).
    static void DrawBox(runtime::Vector3 position, runtime::Vector3 size, runtime::Color color);
    /// Three circles (XY, YZ, XZ planes) of `diameter` (m) around `position`, `resolution`
    /// segments each; nothing when `resolution` ≤ 0.
    static void DrawSphere(runtime::Vector3 position, float diameter, runtime::Color color, int resolution);
};
