#pragma once
// Bullet's sequential-impulse solver with proper soft rows: a joint row that carries a negative
// CFM (−γ, in velocity per impulse) gets γ folded into its effective mass, m' = 1/(JM⁻¹Jᵀ + γ),
// so the Gauss-Seidel update reaches the implicit spring-damper solution instead of
// oscillating when γ is large compared with the body's inverse inertia.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace runtime::physics {

class SoftRowSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
};

}  // namespace runtime::physics
