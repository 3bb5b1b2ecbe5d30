/*
 * Stores health before raising the event, so handlers reading Health() see the new value.
 */
#include "game/wrestler/WrestlerHealth.h"

namespace Assets::Scripts {

void WrestlerHealth::SetHealth(float value) {
    _health = value;
    OnHealthChanged.Raise(value);
}

}  // namespace Assets::Scripts
