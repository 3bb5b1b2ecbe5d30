/*
 * Builds a test scene with one ragdoll on a floor. The character definition comes first, because
 * its sole depth fixes the height of the floor, and the ground, camera and start position all
 * follow from that height. The built ragdoll is then given its mass and looks, and its bodies are
 * looked up by name and handed to the Balance component, along with the cube maker and the help
 * canvas.
 */
#include "scenes/BalanceRigScene.h"

#include "game/devtools/Balance.h"
#include "game/frame/GizmoManager.h"
#include "game/frame/SceneData.h"
#include "game/ragdoll/BodyPart.h"
#include "game/match/model/GameLayers.h"
#include "game/ragdoll/CharacterBuilder.h"
#include "game/ragdoll/PuppetBodyParts.h"
#include "game/ragdoll/PuppetPoseControl.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/Physics.h"
#include "runtime/physics/RigidBody.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "scenes/BalanceRigCharacter.h"
#include "scenes/PartLook.h"

#include <stdexcept>

namespace Scenes {

using namespace Ragdolls::Engine::Physics;
using runtime::Object;
using runtime::Vector3;

namespace {

// World height 0 lies between standing and fallen hips: a ragdoll that sinks that far gets the
// rig's lighter fallen drag and loose joints; standing, its trunk keeps the scene's heavy drag.
constexpr float StandingHipsHeight = 0.5f;  // m
constexpr float StandingTrunkDrag = 500;    // 1/s, as a grounded fighter's
constexpr float DropHeight = 0.05f;          // m, soles above the floor at the start
constexpr float CubeSize = 0.3f;             // m

// Finds a body by part name and throws if the part or its rigid body is missing, so a renamed part
// stops the build here instead of leaving the rig a null pointer.
runtime::physics::RigidBody& BodyOf(PuppetBodyParts& parts, const char* name) {
    BodyPart* part = parts.GetBodyPart(name);
    if (!part || !part->Body) throw std::runtime_error(std::string("the character has no body part ") + name);
    return *part->Body;
}

void AddLooks(PuppetBodyParts& parts) {
    const auto skin = runtime::render::Material::Lit({0.86f, 0.64f, 0.50f, 1}, 24);
    const auto shirt = runtime::render::Material::Lit({0.95f, 0.72f, 0.12f, 1}, 40, 0.06f);
    const auto trunks = runtime::render::Material::Lit({0.16f, 0.18f, 0.24f, 1}, 60, 0.1f);
    // Parts that match neither test, such as an UpperLeg, fall through to skin.
    for (const auto& part : parts.BodyParts) {
        const std::string& name = part->Name;
        const bool top = name == "Chest" || name == "Spine";
        // rfind with position 0 is a prefix test, so "Foot" matches both Foot_L and Foot_R.
        const bool bottom = name == "Hips" || name.rfind("Foot", 0) == 0 || name.rfind("LowerLeg", 0) == 0;
        AddPartLook(*part, top ? shirt : bottom ? trunks : skin);
    }
}

// Makes a 2 kg cube at `position` and returns its body without setting a velocity; the rig gets
// this function as its `Cube` callback.
runtime::physics::RigidBody& ThrowCube(Vector3 position) {
    Object& cube = Object::Create("Cube");
    cube.GetTransform().SetPosition(position);
    cube.AddComponent<runtime::physics::BoxCollider>().SetSize({CubeSize, CubeSize, CubeSize});
    // The drawn box has the collider's size; change both together.
    cube.AddComponent<runtime::render::MeshRenderer>(runtime::render::Mesh::Box({CubeSize, CubeSize, CubeSize}),
                                                    runtime::render::Material::Lit({1, 1, 1, 1}, 60));
    auto& body = cube.AddComponent<runtime::physics::RigidBody>();
    body.SetMass(2);
    return body;
}

Object& BuildHints(runtime::Scene& scene) {
    using namespace runtime::ui;
    Object& canvas = scene.CreateObject("Hints");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>().ReferenceResolution = {1920, 1080};
    Object& panel = scene.CreateObject("Panel", &canvas.GetTransform());
    // Both anchors sit in the top left corner, so the offsets give a fixed panel of 528 by 308
    // units, 32 in from the left and top.
    panel.AddComponent<RectTransform>().Place({0, 1}, {0, 1}, {32, -340}, {560, -32});
    auto& back = panel.AddComponent<Image>();
    back.SetColor({0.05f, 0.06f, 0.09f, 0.78f});
    back.SetCornerRadius(18);
    Object& label = scene.CreateObject("Keys", &panel.GetTransform());
    // Anchored to opposite corners, so the text area follows the panel's size, with margins of 28
    // and 20 units.
    label.AddComponent<RectTransform>().Place({0, 0}, {1, 1}, {28, 20}, {-28, -20});
    auto& text = label.AddComponent<Text>();
    text.SetText("Balance rig\nW / S   feet forward / back\nA / D   feet left / right\nB   throw cubes\n"
                 "G   slow motion and shapes\nR   reload\nH   hide this help");
    text.SetFontSize(32);
    text.SetColor({0.93f, 0.95f, 1.0f, 1});
    text.SetAlignment(TextAnchor::UpperLeft);
    text.RaycastTarget = false;
    return canvas;
}

}  // namespace

void BuildBalanceRig(runtime::Scene& scene) {
    runtime::physics::Physics::SetGravity({0, -10, 0});
    const CharacterDefinition wrestler = BalanceRigCharacter();
    // Puts the floor where hips at world height 0.5 have their soles on it: with a sole depth of
    // 0.9 m its top would be at -0.4.
    const float floorTop = StandingHipsHeight - wrestler.SoleDepth();
    Object& ground = scene.CreateObject("Ground");
    // The same layer goes into GroundLayers below; if the two differ, the rig's ground mask no
    // longer covers this floor.
    ground.SetLayer(Assets::Scripts::GameLayers::Ring);
    // The box is 1 m thick and placed by its centre, so half of that comes off the height.
    ground.GetTransform().SetPosition({0, floorTop - 0.5f, 0});
    auto& floor = ground.AddComponent<runtime::physics::BoxCollider>();
    floor.SetSize({40, 1, 40});
    floor.SetFriction(0.9f);  // the ring mat's grip
    ground.AddComponent<runtime::render::MeshRenderer>(runtime::render::Mesh::Box({40, 1, 40}),
                                                      runtime::render::Material::Lit({0.32f, 0.36f, 0.42f, 1}, 8));

    Object& camera = scene.CreateObject("Main Camera");
    const Vector3 eye{2.2f, floorTop + 2.4f, 5.2f}, focus{0, floorTop + 1.2f, 0};
    camera.GetTransform().SetPosition(eye);
    camera.GetTransform().SetRotation(runtime::LookRotation(focus - eye));
    camera.AddComponent<runtime::render::Camera>().FieldOfView = 50;
    camera.AddComponent<GizmoManager>();
    Object& sun = scene.CreateObject("KeyLight");
    sun.GetTransform().SetRotation(runtime::Euler({55, 30, 0}));
    sun.AddComponent<runtime::render::Light>().ShadowDistance = 12;

    // The sole depths cancel out: the hips start at 0.5 + 0.05 = 0.55 m, with the soles 0.05 m
    // above the floor.
    const BuiltCharacter built =
        CharacterBuilder::Build(wrestler, {0, floorTop + wrestler.SoleDepth() + DropHeight, 0}, {1, 0, 0});
    PuppetBodyParts& parts = *built.BodyParts;
    parts.SetBodyPartsMass(Assets::Scripts::SettingsManager::Current.CharactersMass);
    AddLooks(parts);

    auto& rig = built.Root->AddComponent<Ragdolls::Testing::Balance>();
    rig.PoseControl = built.PoseControl;
    rig.BodyParts = built.BodyParts;
    rig.Hips = &BodyOf(parts, "Hips");
    rig.Chest = &BodyOf(parts, "Chest");
    rig.Spine = &BodyOf(parts, "Spine");
    // Has to follow the three lookups, since it goes through the pointers they set.
    for (const auto& trunk : {rig.Hips, rig.Chest, rig.Spine}) trunk->SetAngularDrag(StandingTrunkDrag);
    rig.Head = &BodyOf(parts, "Head").GetObject();
    rig.LeftFoot = &BodyOf(parts, "Foot_L");
    rig.RightFoot = &BodyOf(parts, "Foot_R");
    rig.Orientation = &Object::Create("Orientation", &built.Root->GetTransform());
    rig.GroundLayers = Assets::Scripts::GameLayers::Mask(Assets::Scripts::GameLayers::Ring);
    rig.GroundHeight = floorTop;  // the first steps run before the first ground probe
    rig.Cube = ThrowCube;
    rig.Hints = &BuildHints(scene);

    auto& data = scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    data.Check();
}

}  // namespace Scenes
