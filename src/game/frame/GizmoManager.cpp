/*
 * Ties line drawing to the camera on the same object: enabling subscribes to its post-render
 * event, disabling unsubscribes, and each event draws and clears the static queue.
 */
#include "game/frame/GizmoManager.h"

#include "runtime/render/Camera.h"
#include "runtime/render/Graphics.h"
#include "runtime/render/Material.h"

std::vector<GizmoManager::GizmoLine> GizmoManager::lines;
bool GizmoManager::Show = true;

void GizmoManager::OnEnable() {
    // The handle is kept because OnDisable needs it to remove this subscription; without a camera
    // nothing is subscribed.
    if (auto* camera = GetComponent<runtime::render::Camera>())
        _postRender = camera->OnPostRender.Add([this](runtime::render::Camera&) { OnPostRender(); });
}

void GizmoManager::OnDisable() {
    if (auto* camera = GetComponent<runtime::render::Camera>()) camera->OnPostRender.Remove(_postRender);
    _postRender = 0;
}

void GizmoManager::MakeMaterial() {
    mat = std::make_shared<runtime::render::Material>("Hidden/Internal-Colored");
    // Each pixel becomes the line colour times (1 - what is there), whatever the depth.
    mat->SetInt("_SrcBlend", 4);
    mat->SetInt("_DstBlend", 0);
    mat->SetInt("_Cull", 0);
    mat->SetInt("_ZWrite", 0);
    mat->SetInt("_ZTest", 8);
}

void GizmoManager::OnPostRender() {
    if (!mat) MakeMaterial();
    for (const GizmoLine& line : lines) {
        // One batch per line, each with its own transform.
        const runtime::render::Line segment{line.a, line.b, line.color, line.matrix};
        runtime::render::Graphics::DrawLines({&segment, 1}, *mat);
    }
    // All managers share this queue, so with several cameras the first to render takes the lines.
    lines.clear();
}
