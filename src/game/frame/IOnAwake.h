#pragma once

namespace Ragdolls::Engine::SceneManagement {

/// Initialisation called by the scene bootstrap, in the scene's stored order, one per frame.
class IOnAwake {
public:
    virtual ~IOnAwake() = default;
    virtual void OnAwake() = 0;
};

}  // namespace Ragdolls::Engine::SceneManagement
