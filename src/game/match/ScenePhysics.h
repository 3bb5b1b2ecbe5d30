#pragma once
// The match scene's gravity, set when the scene has come up.
#include "game/frame/IOnStart.h"
#include "runtime/core/Component.h"
#include "runtime/core/Math.h"

namespace Assets::Scripts {

class ScenePhysics : public runtime::Component, public Ragdolls::Engine::SceneManagement::IOnStart {
public:
    runtime::Vector3 Gravity{0, -10, 0};  ///< m/s²

    void OnStart() override;
};

}  // namespace Assets::Scripts
