#pragma once
// One fighter's health. No rules of its own: damage lowers it, a fall zeroes it, the network
// and the replay write it. Every write is announced, unchanged values and negatives included.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

namespace Assets::Scripts {

class Wrestler;

class WrestlerHealth : public runtime::Component {
public:
    using FloatDelegate = std::function<void(float f)>;

    Assets::Scripts::Wrestler* Wrestler = nullptr;  // own fighter
    runtime::Event<float> OnHealthChanged;

    float Health() const { return _health; }
    /// Stores the value, then raises OnHealthChanged with it (a throwing handler is not caught).
    void SetHealth(float value);
    operator float() const { return _health; }

private:
    float _health = 100;
};

}  // namespace Assets::Scripts
