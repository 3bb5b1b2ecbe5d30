/*
 * Hands the component's gravity vector to the physics engine on scene start.
 */
#include "game/match/ScenePhysics.h"

#include "runtime/physics/Physics.h"

namespace Assets::Scripts {

void ScenePhysics::OnStart() { runtime::physics::Physics::SetGravity(Gravity); }

}  // namespace Assets::Scripts
