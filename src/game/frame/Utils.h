#pragma once
// Small helpers of the ragdoll framework.
#include "runtime/core/Transform.h"

#include <string>

namespace Ragdolls::Utils {

/// Calls `action` on every element of `source` in order; an exception from `action` ends the
/// walk and reaches the caller.
template <class Sequence, class Action> void ForEach(Sequence&& source, Action&& action) {
    for (auto&& element : source) action(element);
}

/// Breadth-first search of `aParent` and its descendants for the exact name `aName`: the start
/// node itself counts, the shallowest match wins, ties go to sibling order. nullptr if none.
runtime::Transform* FindDeepChild(runtime::Transform* aParent, const std::string& aName);

}  // namespace Ragdolls::Utils
