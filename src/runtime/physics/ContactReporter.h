#pragma once
// Finds the contact pairs that began in the last step (by diffing the touching manifolds against
// the previous step's pairs) and tells both objects' ICollisionHandler components about them.
// Every list keeps its storage from step to step, so a steady fight allocates nothing here.
#include "runtime/core/Object.h"
#include "runtime/physics/Collision.h"

#include <cstdint>
#include <vector>

class btCollisionDispatcher;
class btPersistentManifold;

namespace runtime::physics {

class ContactReporter {
public:
    ContactReporter();
    /// Records this step's touching pairs and the records of those that are new.
    void Collect(btCollisionDispatcher& dispatcher);
    /// Delivers the collected begins, A's side then B's side, pair by pair.
    void Dispatch();

private:
    struct Delivery {
        Ref<Object> target;
        Collision collision;
    };
    void AddDeliveries(const btPersistentManifold& manifold);

    std::vector<std::uint64_t> _touching;     // sorted pair keys of this step
    std::vector<std::uint64_t> _wasTouching;  // and of the step before
    std::vector<std::pair<std::uint64_t, int>> _found;  // key and manifold index, scratch
    std::vector<int> _begun;                            // manifold indices of new pairs, scratch
    // The first _pendingCount are this step's; the rest are kept for their contact lists' storage.
    std::vector<Delivery> _pending;
    std::size_t _pendingCount = 0;
};

}  // namespace runtime::physics
