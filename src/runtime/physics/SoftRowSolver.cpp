#include "runtime/physics/SoftRowSolver.h"

#include "runtime/physics/JointConstraint.h"

#include <algorithm>

namespace runtime::physics {

void SoftRowSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
    int first = 0;
    for (int c = 0; c < numConstraints; ++c) {
        const int rows = m_tmpConstraintSizesPool[c].m_numConstraintRows;
        auto* joint = JointConstraint::Upcast(constraints[c]);
        const bool warm = joint && (info.m_solverMode & SOLVER_USE_WARMSTARTING) && int(joint->rowImpulses.size()) == rows;
        for (int r = 0; r < rows; ++r) {
            btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[first + r];
            if (row.m_cfm < 0 && row.m_jacDiagABInv > 0) {
                const btScalar compliance = -row.m_cfm;
                const btScalar softMass = 1 / (1 / row.m_jacDiagABInv + compliance);
                row.m_rhs *= softMass / row.m_jacDiagABInv;
                row.m_jacDiagABInv = softMass;
                row.m_cfm = compliance * softMass;
            }
            if (warm) WarmStart(row, joint->rowImpulses[r] * info.m_warmstartingFactor);
        }
        first += rows;
    }
}

void SoftRowSolver::WarmStart(btSolverConstraint& row, btScalar impulse) {
    impulse = std::clamp(impulse, row.m_lowerLimit, row.m_upperLimit);
    row.m_appliedImpulse = impulse;
    btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass(), row.m_angularComponentA, impulse);
    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass(), row.m_angularComponentB, impulse);
}

btScalar SoftRowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
    // Rows of one constraint are contiguous: keep each joint's impulses for the next step.
    JointConstraint* current = nullptr;
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        auto* joint = JointConstraint::Upcast(static_cast<btTypedConstraint*>(row.m_originalContactPoint));
        if (joint != current && joint) joint->rowImpulses.clear();
        current = joint;
        if (joint) joint->rowImpulses.push_back(row.m_appliedImpulse);
    }
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace runtime::physics
