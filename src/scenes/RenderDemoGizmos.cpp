/*
 * Draws marker lines from a hook on the camera of the same object. OnEnable makes the line
 * material and registers Draw with the camera; OnDisable unregisters it by the stored handle. Draw
 * rebuilds the shared line list from the figures' current positions and submits it in one call, so
 * moving figures need no further bookkeeping.
 */
#include "scenes/RenderDemoGizmos.h"

#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"

#include <cmath>

namespace Scenes {

using runtime::Color;
using runtime::Vector3;

void RenderDemoGizmos::OnEnable() {
    // The material survives a disable, so enabling again reuses it.
    if (!_material) {
        // Drawn over everything: each pixel becomes the line colour times (1 - what was there).
        _material = std::make_shared<runtime::render::Material>("Hidden/Internal-Colored");
        _material->SetInt("_SrcBlend", 4);
        _material->SetInt("_DstBlend", 0);
        _material->SetInt("_Cull", 0);
        _material->SetInt("_ZWrite", 0);
        _material->SetInt("_ZTest", 8);
    }
    if (auto* camera = GetComponent<runtime::render::Camera>())
        _hook = camera->OnPostRender.Add([this](runtime::render::Camera&) { Draw(); });
}

void RenderDemoGizmos::OnDisable() {
    // The handler captured `this`, so it must come off the camera before this component stops
    // being usable.
    if (auto* camera = GetComponent<runtime::render::Camera>()) camera->OnPostRender.Remove(_hook);
    _hook = 0;
}

// Appends a closed ring of 18 chords, 20 degrees apiece, in the plane of `u` and `v`, which must
// be perpendicular unit vectors for it to be round. The points are already in world space, hence
// the identity matrix.
void RenderDemoGizmos::AddCircle(Vector3 centre, float radius, Vector3 u, Vector3 v, Color color) {
    constexpr int kSegments = 18;
    const float step = 2 * 3.14159265f / kSegments;
    for (int k = 0; k < kSegments; ++k) {
        const float a = step * float(k), b = step * float(k + 1);
        _lines.push_back({centre + (u * std::cos(a) + v * std::sin(a)) * radius,
                          centre + (u * std::cos(b) + v * std::sin(b)) * radius, color, runtime::Matrix4(1.0f)});
    }
}

void RenderDemoGizmos::Draw() {
    _lines.clear();
    const Color green{0.2f, 1.0f, 0.3f, 1};
    Vector3 centres[2];
    std::size_t count = 0;
    for (const auto& figure : Figures) {
        // An empty reference is skipped and takes no place in `centres`.
        if (!figure) continue;
        const Vector3 centre = figure->GetTransform().Position() + Vector3(0, 1.1f, 0);
        // Three rings in the xy, zy and zx planes together read as a sphere.
        AddCircle(centre, 0.1f, {1, 0, 0}, {0, 1, 0}, green);
        AddCircle(centre, 0.1f, {0, 0, 1}, {0, 1, 0}, green);
        AddCircle(centre, 0.1f, {0, 0, 1}, {1, 0, 0}, green);
        // Feet marker: a flat square on the mat under the figure.
        const Vector3 f = figure->GetTransform().Position() + Vector3(0, 0.01f, 0);
        const Color yellow{1, 0.85f, 0.2f, 1};
        const float h = 0.3f;
        const Vector3 c[4] = {f + Vector3(-h, 0, -h), f + Vector3(h, 0, -h), f + Vector3(h, 0, h), f + Vector3(-h, 0, h)};
        // The modulo joins the last corner back to the first: for i = 3 the line runs from c[3] to
        // c[0].
        for (int i = 0; i < 4; ++i) _lines.push_back({c[i], c[(i + 1) % 4], yellow, runtime::Matrix4(1.0f)});
        if (count < 2) centres[count++] = centre;
    }
    // The joining line needs two live figures; further ones are marked but not joined.
    if (count == 2) _lines.push_back({centres[0], centres[1], {0.3f, 0.8f, 1, 1}, runtime::Matrix4(1.0f)});
    runtime::render::Graphics::DrawLines(_lines, *_material);
}

}  // namespace Scenes
