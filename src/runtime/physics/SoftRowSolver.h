#pragma once
// Bullet's sequential-impulse solver with two things our joints need:
// - proper soft rows: a joint row that carries a negative CFM (−γ, velocity per impulse) gets γ
//   folded into its effective mass, m' = 1/(JM⁻¹Jᵀ + γ), so Gauss-Seidel reaches the implicit
//   spring-damper solution instead of oscillating when γ is large against the inverse inertia;
// - warm starting of JointConstraint rows from the previous step's impulses (Bullet warm-starts
//   only contacts), so loads carried through long chains do not have to be rebuilt from zero in
//   every step's few iterations.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace runtime::physics {

class SoftRowSolver : public btSequentialImpulseConstraintSolver {
protected:
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;

private:
    void WarmStart(btSolverConstraint& row, btScalar impulse);
};

}  // namespace runtime::physics
