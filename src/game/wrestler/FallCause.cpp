/*
 * Maps each fall cause to a fixed word; the results are string literals, so callers must not free
 * them.
 */
#include "game/wrestler/FallCause.h"

namespace Assets::Scripts {

const char* FallCauseName(FallCause cause) {
    switch (cause) {
        case FallCause::None: return "";
        case FallCause::Health: return "health";
        case FallCause::Head: return "head";
        case FallCause::Boundary: return "boundary";
        case FallCause::Outside: return "outside";
        case FallCause::OnOpponent: return "on-opponent";
        case FallCause::Remote: return "remote";
    }
    // Reached only by a value that is no enumerator.
    return "";
}

}  // namespace Assets::Scripts
