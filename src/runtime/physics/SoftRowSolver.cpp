/*
 * Extends Bullet's sequential impulse solver with mass scales, soft rows and warm starting for
 * JointConstraint. convertJoints lets Bullet build the rows, then scales, softens and warm starts
 * them in that order. ResolveRow is the row update used during the iterations, and
 * solveGroupCacheFriendlyFinish saves the final impulses on each joint, where the next step's
 * convertJoints picks them up. The scales travel inside the row itself, in fields borrowed from
 * contact handling.
 */
#include "runtime/physics/SoftRowSolver.h"

#include "runtime/physics/JointConstraint.h"

#include <algorithm>

namespace runtime::physics {

namespace {

constexpr int kScaledRow = -1;  // m_frictionIndex of a row whose bodies' masses are scaled

// In a marked row m_rhsPenetration holds the own scale and m_friction the connected one. In other
// rows these fields keep their usual meaning, so the scale is 1.
btScalar OwnScale(const btSolverConstraint& row) { return row.m_frictionIndex == kScaledRow ? row.m_rhsPenetration : 1; }
btScalar ConnectedScale(const btSolverConstraint& row) { return row.m_frictionIndex == kScaledRow ? row.m_friction : 1; }

// Bullet's generic row update, with each body's linear impulse scaled as the row's joint sees
// its mass (the angular components are scaled once, when the row is built).
btScalar ResolveRow(btSolverBody& a, btSolverBody& b, const btSolverConstraint& row) {
    const btScalar applied = row.m_appliedImpulse;
    btScalar delta = row.m_rhs - applied * row.m_cfm;
    delta -= (row.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) + row.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity())) *
             row.m_jacDiagABInv;
    delta -= (row.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) + row.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity())) *
             row.m_jacDiagABInv;
    // The limits bound the accumulated impulse, not the single change: with 4 applied, a delta of
    // 3 and an upper limit of 5, the total is 5 and only 1 is applied now.
    const btScalar total = std::clamp(applied + delta, row.m_lowerLimit, row.m_upperLimit);
    delta = total - applied;
    row.m_appliedImpulse = total;
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass() * OwnScale(row), row.m_angularComponentA, delta);
    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass() * ConnectedScale(row), row.m_angularComponentB, delta);
    // The residual is given as a velocity error; a row without effective mass reports none.
    return row.m_jacDiagABInv > 0 ? delta / row.m_jacDiagABInv : 0;
}

}  // namespace

btScalar SoftRowSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                                     int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                                     const btContactSolverInfo& info, btIDebugDraw* debugDrawer) {
    const btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
        bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDrawer);
    setConstraintRowSolverGeneric(&ResolveRow);  // the setup picks Bullet's own row functions again
    return result;
}

// Rebuilds the row as if each body's inverse mass and inertia were multiplied by its scale, so a
// scale above 1 makes a body lighter to this joint. If both bodies contribute 1 and own is 2, k
// goes from 2 to 3, the effective mass from 1/2 to 1/3, and a right-hand side of 3 becomes 2.
void SoftRowSolver::ScaleMasses(btSolverConstraint& row, btScalar own, btScalar connected) const {
    const btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    const btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    const btScalar ownK = (row.m_contactNormal1 * a.internalGetInvMass()).dot(row.m_contactNormal1) +
                          row.m_angularComponentA.dot(row.m_relpos1CrossNormal);
    const btScalar connectedK = (row.m_contactNormal2 * b.internalGetInvMass()).dot(row.m_contactNormal2) +
                                row.m_angularComponentB.dot(row.m_relpos2CrossNormal);
    const btScalar k = own * ownK + connected * connectedK;
    const btScalar diagonal = k > SIMD_EPSILON ? 1 / k : 0;
    // The right-hand side is (wanted velocity change) × the effective mass it was built with.
    row.m_rhs = row.m_jacDiagABInv > 0 ? row.m_rhs * diagonal / row.m_jacDiagABInv : 0;
    // Overwritten only now, because the right-hand side above needed the old value. The angular
    // parts are likewise scaled after ownK and connectedK were computed from the unscaled ones.
    row.m_jacDiagABInv = diagonal;
    row.m_angularComponentA *= own;
    row.m_angularComponentB *= connected;
    row.m_frictionIndex = kScaledRow;
    row.m_rhsPenetration = own;
    row.m_friction = connected;
}

void SoftRowSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
    btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
    int first = 0;
    for (int c = 0; c < numConstraints; ++c) {
        const int rows = m_tmpConstraintSizesPool[c].m_numConstraintRows;
        auto* joint = JointConstraint::Upcast(constraints[c]);
        // Saved impulses are matched to rows by index, so they are used only if the joint still
        // has the same number of rows.
        const bool warm = joint && (info.m_solverMode & SOLVER_USE_WARMSTARTING) && int(joint->rowImpulses.size()) == rows;
        const bool scaled = joint && (joint->settings.massScale != 1 || joint->settings.connectedMassScale != 1);
        for (int r = 0; r < rows; ++r) {
            btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[first + r];
            if (scaled) ScaleMasses(row, joint->settings.massScale, joint->settings.connectedMassScale);
            // A negative cfm marks a compliance to be added to the inverse effective mass. With
            // effective mass 2 and compliance 0.5, softMass is 1 / (0.5 + 0.5) = 1, the right-hand
            // side is halved and cfm becomes 0.5. This must follow ScaleMasses, which changes the
            // effective mass.
            if (row.m_cfm < 0 && row.m_jacDiagABInv > 0) {
                const btScalar compliance = -row.m_cfm;
                const btScalar softMass = 1 / (1 / row.m_jacDiagABInv + compliance);
                row.m_rhs *= softMass / row.m_jacDiagABInv;
                row.m_jacDiagABInv = softMass;
                row.m_cfm = compliance * softMass;
            }
            if (warm) WarmStart(row, joint->rowImpulses[r] * info.m_warmstartingFactor);
        }
        // Rows lie back to back for all constraints, so the offset advances for those that are not
        // a JointConstraint as well.
        first += rows;
    }
}

// Starts the row from last step's impulse, clamped because the limits may have changed since. The
// bodies receive the same impulse that m_appliedImpulse records; otherwise ResolveRow would
// correct from a wrong total.
void SoftRowSolver::WarmStart(btSolverConstraint& row, btScalar impulse) {
    impulse = std::clamp(impulse, row.m_lowerLimit, row.m_upperLimit);
    row.m_appliedImpulse = impulse;
    btSolverBody& a = m_tmpSolverBodyPool[row.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[row.m_solverBodyIdB];
    a.internalApplyImpulse(row.m_contactNormal1 * a.internalGetInvMass() * OwnScale(row), row.m_angularComponentA, impulse);
    b.internalApplyImpulse(row.m_contactNormal2 * b.internalGetInvMass() * ConnectedScale(row), row.m_angularComponentB, impulse);
}

btScalar SoftRowSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies, const btContactSolverInfo& info) {
    // Rows of one constraint are contiguous: keep each joint's impulses for the next step.
    JointConstraint* current = nullptr;
    for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i) {
        const btSolverConstraint& row = m_tmpSolverNonContactConstraintPool[i];
        auto* joint = JointConstraint::Upcast(static_cast<btTypedConstraint*>(row.m_originalContactPoint));
        // The first row of each joint empties its list, and the rows that follow refill it in
        // order.
        if (joint != current && joint) joint->rowImpulses.resizeNoInitialize(0);  // keeps the storage
        current = joint;
        if (joint) joint->rowImpulses.push_back(row.m_appliedImpulse);
    }
    // Must come last, since Bullet's finish empties the row pool read above.
    return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace runtime::physics
