#include "runtime/physics/SoftRowSolver.h"

namespace runtime::physics {

void SoftRowSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
        btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        if (row.m_cfm >= 0 || row.m_jacDiagABInv <= 0) continue;
        const btScalar compliance = -row.m_cfm;
        const btScalar softMass = 1 / (1 / row.m_jacDiagABInv + compliance);
        row.m_rhs *= softMass / row.m_jacDiagABInv;
        row.m_jacDiagABInv = softMass;
        row.m_cfm = compliance * softMass;
    }
}

}  // namespace runtime::physics
