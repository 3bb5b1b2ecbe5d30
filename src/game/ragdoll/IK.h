#pragma once
// One IK chain of a pose controller: what the chain reaches for, its bend hint and its solver.
#include "game/ragdoll/FabrikSolver.h"
#include "runtime/core/Object.h"

namespace Ragdolls::Engine::Physics {

struct IK {
    runtime::Ref<runtime::Object> Effector;  ///< controllers move it
    runtime::Ref<runtime::Object> Pole;      ///< kept with the entry; the solver has its own
    runtime::Ref<FabrikSolver> Solver;

    /// World position of the effector, m.
    runtime::Vector3 TargetPosition() const { return Effector->GetTransform().Position(); }
    void SetTargetPosition(runtime::Vector3 position) { Effector->GetTransform().SetPosition(position); }
};

}  // namespace Ragdolls::Engine::Physics
