/*
 * Keeps one persistent object that looks for a camera every frame and equips it with the developer
 * tools. Install creates that object; Update does the rest, remembering the last camera equipped
 * so that a new one, as after a scene load, gets its own tools.
 */
#include "game/devtools/DevToolsAttacher.h"

#include "game/devtools/DragRigidbody.h"
#include "game/devtools/TestingCamera.h"
#include "game/frame/GizmoManager.h"
#include "game/match/model/GameLayers.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"

namespace Ragdolls::Testing {

using runtime::Object;
namespace GameLayers = Assets::Scripts::GameLayers;

namespace {
constexpr float OrbitDistance = 6;   // m ahead of the camera: the point it orbits
constexpr float MarkerDistance = 2;  // m ahead: the free-flight marker
}  // namespace

void DevToolsAttacher::Install() {
    if (Object::FindObjectOfType<DevToolsAttacher>(true)) return;
    Object& host = Object::Create("DevTools");
    Object::DontDestroyOnLoad(host);
    host.AddComponent<DevToolsAttacher>();
}

void DevToolsAttacher::Update() {
    const auto cameras = Object::FindObjectsOfType<runtime::render::Camera>(true);
    // There may be no camera yet while a scene loads; the next frame tries again.
    if (cameras.empty()) return;
    Object& camera = cameras.front()->GetObject();
    // The second test also covers a camera that already carries the dragger, which would otherwise
    // get a second set.
    if (_equipped == &camera || camera.GetComponent<DragRigidbody>()) return;
    _equipped = &camera;

    auto& drag = camera.AddComponent<DragRigidbody>();
    drag.Cam = cameras.front();
    // Ropes and blood would stand between the pointer and the fighters.
    drag.Layers = ~(GameLayers::Mask(GameLayers::Ropes) | GameLayers::Mask(GameLayers::Blood));
    if (!camera.GetComponent<GizmoManager>()) camera.AddComponent<GizmoManager>();

    runtime::Transform& view = camera.GetTransform();
    // Has no parent, so it stays put in the world while the camera circles it. The marker below is
    // a child of the camera and moves with the view.
    Object& target = Object::Create("DevOrbitTarget");
    target.GetTransform().SetPosition(view.Position() + view.Forward() * OrbitDistance);
    Object& marker = Object::Create("DevCursor", &view);
    marker.GetTransform().SetLocalPosition({0, 0, MarkerDistance});
    marker.AddComponent<runtime::render::MeshRenderer>(runtime::render::Mesh::Sphere(0.012f),
                                                       runtime::render::Material::Lit({1, 1, 1, 1}));
    auto& flight = camera.AddComponent<TestingCamera>();
    flight.Target = &target;
    // Matches the distance at which the target was placed, so orbiting begins about where the
    // camera stood if it has not moved: 6 m ahead, then 6 m back.
    flight.Zoom = OrbitDistance;
    flight.cursor = &marker;
    flight.OrbitCamera = false;  // leave the scene's view as it is until O is pressed
}

}  // namespace Ragdolls::Testing
