#pragma once
// What a body part looks like: a mesh of its collider's shape.
#include <memory>

namespace Ragdolls::Engine::Physics {
class BodyPart;
}
namespace runtime::render {
class Material;
}

namespace Scenes {

/// A mesh matching the part's collider, on a child object so the collider frame stays as built.
void AddPartLook(Ragdolls::Engine::Physics::BodyPart& part, std::shared_ptr<runtime::render::Material> material);

}  // namespace Scenes
