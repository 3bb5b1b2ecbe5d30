/*
 * Builds a fixed fight scene from primitive meshes and billboards: ring, stands with a crowd, two
 * posed figures and a spray of drops. BuildRenderDemo runs the steps in order, and Part and Limb
 * create the mesh objects. The reflection probe is rendered after the scenery and figures, so that
 * they exist when it captures. The camera object comes last and carries the orbit control and the
 * marker lines. Lengths are in metres, and the top of the mat is y = 0, which the other heights
 * are measured from.
 */
#include "scenes/RenderDemoScene.h"

#include "game/frame/SceneData.h"
#include "runtime/core/Object.h"
#include "runtime/render/BillboardRenderer.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"
#include "runtime/render/ReflectionProbe.h"
#include "runtime/render/RenderSettings.h"
#include "scenes/RenderDemoGizmos.h"
#include "scenes/RenderDemoOrbit.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Scenes {

namespace {

using runtime::Color;
using runtime::Object;
using runtime::Transform;
using runtime::Vector3;
using namespace runtime::render;

using MaterialRef = std::shared_ptr<Material>;

// Position, angles and scale are relative to `parent`; the ring and stands pass none, so theirs
// are world values. The renderer is returned so that a caller such as Ground can adjust it.
MeshRenderer& Part(runtime::Scene& scene, const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, MaterialRef material,
                   Vector3 position, Vector3 euler = {0, 0, 0}, Vector3 scale = {1, 1, 1}) {
    Object& o = scene.CreateObject(name, parent);
    o.GetTransform().SetLocalPosition(position);
    o.GetTransform().SetLocalEulerAngles(euler);
    o.GetTransform().SetLocalScale(scale);
    return o.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

/// Flat ground pieces only receive shadows: drawing them into the shadow map costs a full
/// shadow-map fill for nothing.
void Ground(MeshRenderer& renderer) { renderer.CastShadows = false; }

/// A capsule from `a` to `b` (parent space), `radius` m.
void Limb(runtime::Scene& scene, const char* name, Transform& parent, Vector3 a, Vector3 b, float radius, MaterialRef material) {
    // `a` and `b` must differ, since a zero axis gives the rotation below no direction to turn to.
    const Vector3 axis = b - a;
    Object& o = scene.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition((a + b) * 0.5f);
    o.GetTransform().SetLocalRotation(runtime::FromToRotation({0, 1, 0}, axis));
    // The height adds a radius at each end, so the round caps centre on `a` and `b` and two limbs
    // sharing a joint overlap there. An upper arm is about 0.315 m from shoulder to elbow, plus 2
    // * 0.062, so 0.439 m.
    o.AddComponent<MeshRenderer>(Mesh::Capsule(radius, glm::length(axis) + 2 * radius), std::move(material));
}

// `main` colours a figure's shirt and gloves, `dark` its trunks, shins and feet.
struct Team {
    Color main, dark;
};

/// A standing figure in a boxing guard, facing +z before `yaw` (degrees) turns it.
Object& Figure(runtime::Scene& scene, const char* name, Vector3 position, float yaw, const Team& team, float lean) {
    const MaterialRef skin = Material::Lit({0.86f, 0.64f, 0.50f, 1}, 24);
    const MaterialRef shirt = Material::Lit(team.main, 40, 0.06f);
    const MaterialRef trunks = Material::Lit(team.dark, 60, 0.1f);
    const MaterialRef gloves = Material::Lit(team.main, 80, 0.15f);
    Object& root = scene.CreateObject(name);
    root.GetTransform().SetPosition(position);
    root.GetTransform().SetRotation(runtime::Euler({0, yaw, 0}));
    // The lean goes on this child, so the root keeps a plain position and yaw, and the root's
    // position stays at the feet where the marker lines expect it. A positive lean tips the body
    // towards +z, the way it faces.
    Transform& body = scene.CreateObject("Body", &root.GetTransform()).GetTransform();
    body.SetLocalEulerAngles({lean, 0, 0});

    Part(scene, "Chest", &body, Mesh::Capsule(0.17f, 0.62f), shirt, {0, 1.3f, 0}, {0, 0, 0}, {1.25f, 1, 0.8f});
    Part(scene, "Trunks", &body, Mesh::Box({0.36f, 0.2f, 0.24f}), trunks, {0, 0.98f, 0});
    Part(scene, "Head", &body, Mesh::Sphere(0.115f), skin, {0, 1.74f, 0.03f});
    Limb(scene, "Neck", body, {0, 1.55f, 0}, {0, 1.66f, 0.02f}, 0.05f, skin);
    // One pass builds the arm and leg of one side; `side` mirrors the x offsets.
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 shoulder(0.22f * side, 1.5f, 0), elbow(0.27f * side, 1.24f, 0.17f), hand(0.12f * side, 1.5f, 0.33f);
        Limb(scene, "UpperArm", body, shoulder, elbow, 0.062f, skin);
        Limb(scene, "LowerArm", body, elbow, hand, 0.055f, skin);
        Part(scene, "Hand", &body, Mesh::Sphere(0.075f), gloves, hand);
        // The sign of `side` also sets the stance: one ankle is 0.16 m forward and the other 0.16
        // m back.
        const float stride = 0.16f * side;
        const Vector3 hip(0.11f * side, 0.95f, 0), knee(0.14f * side, 0.53f, stride + 0.06f), ankle(0.15f * side, 0.1f, stride);
        Limb(scene, "Thigh", body, hip, knee, 0.085f, skin);
        Limb(scene, "Shin", body, knee, ankle, 0.07f, trunks);
        // The foot's centre is at 0.1 - 0.06 = 0.04 m and the box is 0.08 m high, so before the
        // lean the sole lies at y = 0, on the mat.
        Part(scene, "Foot", &body, Mesh::Box({0.12f, 0.08f, 0.26f}), trunks, ankle + Vector3(0, -0.06f, 0.05f));
    }
    return root;
}

// Floor, apron, mat and centre disc are stacked from the bottom up, then the posts, pads, ropes
// and steps are set around them.
void Ring(runtime::Scene& scene) {
    constexpr float kHalf = 3.0f;  // from the centre to the posts, m
    Ground(Part(scene, "ArenaFloor", nullptr, Mesh::Box({60, 0.2f, 60}), Material::Lit({0.035f, 0.035f, 0.045f, 1}, 8),
         {0, -1.3f, 0}));
    // The apron's top is at -0.62 + 0.55 = -0.07, between the mat's underside at -0.1 and its top
    // at 0. The two boxes overlap instead of sharing a face, which would flicker.
    Ground(Part(scene, "Apron", nullptr, Mesh::Box({2 * kHalf + 0.5f, 1.1f, 2 * kHalf + 0.5f}),
         Material::Lit({0.10f, 0.13f, 0.28f, 1}, 16), {0, -0.62f, 0}));
    Ground(Part(scene, "Mat", nullptr, Mesh::Box({2 * kHalf + 0.4f, 0.1f, 2 * kHalf + 0.4f}),
         Material::Lit({0.62f, 0.65f, 0.70f, 1}, 6), {0, -0.05f, 0}));
    // The disc is 4 mm thick and centred 2 mm up, so its upper face clears the mat's and the two
    // do not fight for the same depth.
    Ground(Part(scene, "CentreLogo", nullptr, Mesh::Cylinder(1.1f, 0.004f, 48), Material::Lit({0.55f, 0.16f, 0.14f, 1}, 6),
         {0, 0.002f, 0}));

    const MaterialRef steel = Material::Lit({0.75f, 0.76f, 0.8f, 1}, 96, 0.55f);
    const Color corners[4] = {{0.8f, 0.12f, 0.1f, 1}, {0.92f, 0.92f, 0.92f, 1}, {0.12f, 0.3f, 0.85f, 1}, {0.92f, 0.92f, 0.92f, 1}};
    const Vector3 posts[4] = {{-kHalf, 0, -kHalf}, {kHalf, 0, -kHalf}, {kHalf, 0, kHalf}, {-kHalf, 0, kHalf}};
    // Posts share one mesh, as do pads and ropes; what differs between them is the material and
    // the transform.
    const auto postMesh = Mesh::Cylinder(0.08f, 1.5f);
    const auto padMesh = Mesh::Box({0.2f, 0.95f, 0.2f});
    for (int i = 0; i < 4; ++i) {
        Part(scene, "Post", nullptr, postMesh, steel, posts[i] + Vector3(0, 0.75f, 0));
        // The pad reaches from 0.325 to 1.275 m, which covers the three rope heights, 0.5 to 1.2.
        Part(scene, "CornerPad", nullptr, padMesh, Material::Lit(corners[i], 30), posts[i] + Vector3(0, 0.8f, 0));
    }
    const Color ropes[3] = {{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.25f, 0.85f, 1}};
    const float heights[3] = {1.2f, 0.85f, 0.5f};
    const auto ropeMesh = Mesh::Cylinder(0.028f, 2 * kHalf, 12);
    for (int level = 0; level < 3; ++level) {
        const MaterialRef rope = Material::Lit(ropes[level], 48, 0.05f);
        // The rope cylinder stands along y: 90 degrees about z lays it along x, and 90 about x
        // lays it along z in the next line. Its length of 2 * kHalf runs from post centre to post
        // centre.
        for (float z : {-kHalf, kHalf}) Part(scene, "Rope", nullptr, ropeMesh, rope, {0, heights[level], z}, {0, 0, 90});
        for (float x : {-kHalf, kHalf}) Part(scene, "Rope", nullptr, ropeMesh, rope, {x, heights[level], 0}, {90, 0, 0});
    }
    // Steps up to two corners.
    const MaterialRef steps = Material::Lit({0.2f, 0.2f, 0.24f, 1}, 12);
    // The lowest step is centred at y = -1.05 and rests on the arena floor at -1.2; the next ones
    // are each 0.3 m higher and 0.35 m nearer the ring.
    for (int s = 0; s < 3; ++s)
        Ground(Part(scene, "Step", nullptr, Mesh::Box({0.9f, 0.3f, 0.35f}), steps, {-kHalf + 0.7f, -1.05f + 0.3f * float(s), -kHalf - 0.55f - 0.35f * float(2 - s)}));
}

/// Tiered stands on four sides with the crowd as a field of round heads in shirt colours.
void Arena(runtime::Scene& scene) {
    const MaterialRef stand = Material::Lit({0.09f, 0.09f, 0.11f, 1}, 8);
    constexpr int kTiers = 4;
    for (int tier = 0; tier < kTiers; ++tier) {
        // A tier is a solid block from the floor up, not a slab on the one before. It starts 1.2 m
        // further out than the last, which equals its depth, so neighbouring tiers meet without a
        // gap.
        const float inner = 7.5f + 1.2f * float(tier), height = 0.5f + 0.55f * float(tier);
        // The centre is half a height above the floor at -1.2. The length reaches the middle of
        // the adjoining sides, so the blocks overlap at the corners: 16.2 m for the first tier.
        const float y = -1.2f + height * 0.5f, length = 2 * inner + 1.2f;
        for (float sign : {-1.0f, 1.0f}) {
            Ground(Part(scene, "Stand", nullptr, Mesh::Box({length, height, 1.2f}), stand, {0, y, sign * (inner + 0.6f)}));
            Ground(Part(scene, "Stand", nullptr, Mesh::Box({1.2f, height, length}), stand, {sign * (inner + 0.6f), y, 0}));
        }
    }
    auto& crowd = scene.CreateObject("Crowd").AddComponent<BillboardRenderer>();
    std::vector<Vector3> positions;
    std::vector<float> sizes;
    std::vector<Color> colors;
    const Color shirts[6] = {{0.55f, 0.12f, 0.1f, 1}, {0.12f, 0.22f, 0.55f, 1}, {0.5f, 0.5f, 0.52f, 1},
                             {0.6f, 0.45f, 0.15f, 1}, {0.15f, 0.4f, 0.25f, 1}, {0.35f, 0.3f, 0.4f, 1}};
    // The fixed seed gives the same crowd on each build, so pictures of the demo can be compared.
    unsigned seed = 7;
    // A linear congruential generator that relies on unsigned wrap-around. The shift drops the low
    // bits, which repeat soonest in such a generator, and the mask leaves 0 to 65535.
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8 & 0xffff; };
    for (int tier = 0; tier < kTiers; ++tier) {
        // Here `inner` is the middle of the tier's depth, and y is 0.25 m above its top: for the
        // first tier -1.2 + 0.5 + 0.25 = -0.45. These figures repeat those of the stand blocks
        // above and must change with them.
        const float inner = 7.5f + 1.2f * float(tier) + 0.6f, y = -1.2f + 0.5f + 0.55f * float(tier) + 0.25f;
        // The first tier runs from -8.1 to 8.1 in steps of 0.42, which is 39 places on each of
        // four sides, or 156 heads.
        for (float along = -inner; along <= inner; along += 0.42f)
            for (int side = 0; side < 4; ++side) {
                // Lifts a head by 0 to just under 0.15 m, so the rows do not look ruled.
                const float jitter = float(next() % 100) / 100.0f * 0.15f;
                const Vector3 p = side == 0 ? Vector3(along, y, inner) : side == 1 ? Vector3(along, y, -inner)
                                  : side == 2 ? Vector3(inner, y, along) : Vector3(-inner, y, along);
                positions.push_back(p + Vector3(0, jitter, 0));
                sizes.push_back(0.27f);
                colors.push_back(shirts[next() % 6]);
            }
    }
    crowd.SetParticles(positions, sizes, colors);
    // The stands sit outside the ring lights: dim the crowd, shine and all.
    crowd.Material = std::make_shared<Material>("Particle");
    crowd.Material->State = {5, 10, 4, false, 0};
    crowd.Material->SetColor("_Color", {0.38f, 0.38f, 0.42f, 1});
}

// Lays 24 billboards along a frozen arc from `from` towards +x; nothing here moves them
// afterwards.
void Drops(runtime::Scene& scene, Vector3 from) {
    auto& drops = scene.CreateObject("Drops").AddComponent<BillboardRenderer>();
    constexpr int kCount = 24;
    Vector3 positions[kCount];
    float sizes[kCount];
    Color colors[kCount];
    for (int i = 0; i < kCount; ++i) {
        const float t = float(i) / kCount;
        // A sine of the index scatters the drops between -1 and 1 without a random source, so the
        // spray is the same on each build.
        const float spread = std::sin(float(i) * 2.1f);
        // The squared term bends the path down as gravity would. The last drop has t = 23/24, so
        // it ends about 0.575 m out.
        positions[i] = from + Vector3(0.6f * t, 0.3f * std::sin(t * 3.0f) - 0.8f * t * t + 0.06f * spread, 0.15f * spread);
        // Drops shrink along the arc, from 0.07 to about 0.032.
        sizes[i] = 0.07f - 0.04f * t;
        colors[i] = {0.62f, 0.02f, 0.04f, 0.95f};
    }
    drops.SetParticles(positions, sizes, colors);
}

}  // namespace

void BuildRenderDemo(runtime::Scene& scene) {
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>();
    // RenderSettings is global, not part of `scene`, so these colours last until something else
    // sets them.
    RenderSettings::SkyTopColor = {0.02f, 0.02f, 0.04f, 1};
    RenderSettings::SkyHorizonColor = {0.16f, 0.14f, 0.2f, 1};
    RenderSettings::SkyBottomColor = {0.03f, 0.03f, 0.04f, 1};
    RenderSettings::AmbientSkyColor = {0.48f, 0.5f, 0.6f, 1};
    RenderSettings::AmbientGroundColor = {0.2f, 0.18f, 0.17f, 1};

    Object& sun = scene.CreateObject("KeyLight");
    sun.GetTransform().SetRotation(runtime::Euler({58, 28, 0}));
    auto& light = sun.AddComponent<Light>();
    light.Intensity = 1.2f;
    light.ShadowDistance = 6;

    Ring(scene);
    Arena(scene);
    // A yaw of 90 turns a figure from +z to +x and -90 turns it to -x, so the two face each other
    // 1.8 m apart.
    Object& red = Figure(scene, "RedFighter", {-0.9f, 0, 0}, 90, {{0.85f, 0.12f, 0.10f, 1}, {0.45f, 0.05f, 0.05f, 1}}, 6);
    // The tint below finds the head through the names "Body" and "Head" that Figure gives its
    // parts, so a rename there must be made here too.
    Object& blue = Figure(scene, "BlueFighter", {0.9f, 0, 0}, -90, {{0.12f, 0.35f, 0.9f, 1}, {0.05f, 0.12f, 0.4f, 1}}, 10);
    // A pain tint on the blue fighter's head, as the game shows a hit.
    blue.GetTransform().Find("Body")->Find("Head")->GetObject().GetComponent<MeshRenderer>()->Tint = {1, 0.55f, 0.55f, 1};
    // Blue's lean of 10 degrees brings the head to about x = 0.57, y = 1.71. The drops start there
    // and fly on along +x, away from red.
    Drops(scene, {0.55f, 1.7f, 0.05f});

    scene.CreateObject("Probe", nullptr).GetTransform().SetPosition({0, 1.2f, 0});
    auto& probe = Object::Find("Probe")->AddComponent<ReflectionProbe>();
    probe.RenderProbe();

    Object& eye = scene.CreateObject("MainCamera");
    eye.AddComponent<RenderDemoOrbit>();
    auto& camera = eye.AddComponent<Camera>();
    camera.FieldOfView = 31;
    // Added after the camera because its OnEnable looks for one on this object and hooks nothing
    // if there is none.
    auto& gizmos = eye.AddComponent<RenderDemoGizmos>();
    // Setting the figures after the component is added is fine, as Draw reads the list anew
    // whenever it runs.
    gizmos.Figures = {&red, &blue};
}

}  // namespace Scenes
