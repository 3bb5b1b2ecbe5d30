#pragma once

namespace Ragdolls::Engine::SceneManagement {

/// Initialisation called by the scene bootstrap after every IOnAwake, one per frame.
class IOnStart {
public:
    virtual ~IOnStart() = default;
    virtual void OnStart() = 0;
};

}  // namespace Ragdolls::Engine::SceneManagement
