/*
 * Builds the ring from axis-aligned boxes through one helper, which gives each box its layer,
 * place, look and, unless told otherwise, a collider the size of its mesh. Heights are measured
 * from the mat's top at y = 0 and widths follow from half the ring's side, so another arena size
 * moves mat, posts and ropes together.
 */
#include "scenes/RingBuilder.h"

#include "game/match/model/GameLayers.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"

namespace Scenes {

using Assets::Scripts::GameLayers::OutsideRing;
using Assets::Scripts::GameLayers::Ring;
using Assets::Scripts::GameLayers::Ropes;
using runtime::Color;
using runtime::Vector3;
using namespace runtime::render;

namespace {

constexpr float FloorDepth = 1.2f;  // the arena floor lies this far below the mat, m

/// A static box with its look: `size` m centred at `centre`.
runtime::Object& Slab(runtime::Scene& scene, const char* name, int layer, Vector3 centre, Vector3 size,
                      const std::shared_ptr<Material>& material, bool solid = true) {
    runtime::Object& o = scene.CreateObject(name);
    o.SetLayer(layer);
    o.GetTransform().SetPosition(centre);
    if (solid) o.AddComponent<runtime::physics::BoxCollider>().SetSize(size);
    o.AddComponent<MeshRenderer>(Mesh::Box(size), material);
    return o;
}

}  // namespace

void BuildRing(runtime::Scene& scene, const ArenaDefinition& arena) {
    const float half = arena.RingHalfSize;
    // The centre lies half the slab's thickness below the floor level, so the top comes out at
    // -1.2 m.
    Slab(scene, "ArenaFloor", OutsideRing, {0, -FloorDepth - 0.25f, 0}, {80, 0.5f, 80},
         Material::Lit({0.05f, 0.05f, 0.06f, 1}, 8));
    // Spans y from -1.15 to -0.05, so its top is hidden inside the mat, which fills -0.1 to 0. It
    // has no collider: contacts are left to the mat.
    Slab(scene, "Apron", Ring, {0, -0.6f, 0}, {2 * half + 0.6f, 1.1f, 2 * half + 0.6f},
         Material::Lit({0.10f, 0.13f, 0.30f, 1}, 16), false);
    runtime::Object& mat = Slab(scene, "Mat", Ring, {0, -0.05f, 0}, {2 * half + 0.5f, 0.1f, 2 * half + 0.5f},
                                Material::Lit({0.64f, 0.66f, 0.71f, 1}, 6));
    // Slab makes boxes solid by default, so the collider is there to be found.
    mat.GetComponent<runtime::physics::BoxCollider>()->SetFriction(arena.MatFriction);

    const auto steel = Material::Lit({0.75f, 0.76f, 0.8f, 1}, 96, 0.55f);
    constexpr float postHeight = 2.4f;
    // Raised by half their height, the posts stand on y = 0.
    for (Vector3 corner : {Vector3(-half, 0, -half), Vector3(half, 0, -half), Vector3(half, 0, half), Vector3(-half, 0, half)})
        Slab(scene, "Post", Ropes, corner + Vector3(0, postHeight / 2, 0), {0.2f, postHeight, 0.2f}, steel);
    const Color ropeColors[3] = {{0.85f, 0.1f, 0.1f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.25f, 0.85f, 1}};
    const float heights[3] = {2.0f, 1.45f, 0.9f};
    for (int level = 0; level < 3; ++level) {
        // The four ropes of a level share one material.
        const auto rope = Material::Lit(ropeColors[level], 48, 0.05f);
        for (float z : {-half, half}) Slab(scene, "Rope", Ropes, {0, heights[level], z}, {2 * half, 0.06f, 0.06f}, rope);
        for (float x : {-half, half}) Slab(scene, "Rope", Ropes, {x, heights[level], 0}, {0.06f, 0.06f, 2 * half}, rope);
    }
}

}  // namespace Scenes
