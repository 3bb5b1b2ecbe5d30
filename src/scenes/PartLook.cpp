/*
 * Gives a body part a visible mesh built from the dimensions of its own collider. The mesh sits on
 * a child object, whose local offset and rotation take up the collider's centre and axis. Box,
 * sphere and capsule are tried in that order, and the first one found decides the shape.
 */
#include "scenes/PartLook.h"

#include "game/ragdoll/BodyPart.h"
#include "runtime/core/Object.h"
#include "runtime/physics/BoxCollider.h"
#include "runtime/physics/CapsuleCollider.h"
#include "runtime/physics/SphereCollider.h"
#include "runtime/render/Material.h"
#include "runtime/render/Mesh.h"
#include "runtime/render/MeshRenderer.h"

namespace Scenes {

using runtime::Object;
using runtime::Vector3;
using namespace runtime::render;

void AddPartLook(Ragdolls::Engine::Physics::BodyPart& part, std::shared_ptr<Material> material) {
    Object& visual = Object::Create(part.Name + "_Look", &part.GetTransform());
    visual.SetLayer(part.GetObject().Layer());
    std::shared_ptr<Mesh> mesh;
    if (auto* box = part.GetObject().GetComponent<runtime::physics::BoxCollider>()) {
        mesh = Mesh::Box(box->Size());
        visual.GetTransform().SetLocalPosition(box->Center());
    } else if (auto* sphere = part.GetObject().GetComponent<runtime::physics::SphereCollider>()) {
        mesh = Mesh::Sphere(sphere->Radius());
        visual.GetTransform().SetLocalPosition(sphere->Center());
    } else if (auto* capsule = part.GetObject().GetComponent<runtime::physics::CapsuleCollider>()) {
        mesh = Mesh::Capsule(capsule->Radius(), capsule->Height());
        visual.GetTransform().SetLocalPosition(capsule->Center());
        // The capsule mesh is turned from +y onto the collider's axis: Direction 0 is x, 1 is y
        // and anything else z.
        const Vector3 axis = capsule->Direction() == 0 ? Vector3(1, 0, 0) : capsule->Direction() == 1 ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
        visual.GetTransform().SetLocalRotation(runtime::FromToRotation({0, 1, 0}, axis));
    } else {
        // With none of the three colliders the child object exists already but gets no renderer,
        // so nothing is drawn.
        return;
    }
    visual.AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

}  // namespace Scenes
