#pragma once
// Bullet's sequential-impulse solver with three things our joints need:
// - proper soft rows: a joint row that carries a negative CFM (−γ, velocity per impulse) gets γ
//   folded into its effective mass, m' = 1/(JM⁻¹Jᵀ + γ), so Gauss-Seidel reaches the implicit
//   spring-damper solution instead of oscillating when γ is large against the inverse inertia;
// - warm starting of JointConstraint rows from the previous step's impulses (Bullet warm-starts
//   only contacts), so loads carried through long chains do not have to be rebuilt from zero in
//   every step's few iterations;
// - per-joint mass scales: a joint's rows see each body's inverse mass and inertia scaled by the
//   joint's MassScale / ConnectedMassScale, both in the row's effective mass and in the impulse
//   it applies. Scaled rows are marked (m_frictionIndex −1, which Bullet never writes) and carry
//   their two scales in fields non-contact rows leave unused (m_rhsPenetration, m_friction).
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace runtime::physics {

class SoftRowSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) override;

private:
    void ScaleMasses(btSolverConstraint& row, btScalar own, btScalar connected) const;
    void WarmStart(btSolverConstraint& row, btScalar impulse);
};

}  // namespace runtime::physics
