/*
 * Builds the ordinary match, then adds a director that points at its two wrestlers.
 */
#include "scenes/BloodDemoScene.h"

#include "game/wrestler/Wrestler.h"
#include "runtime/core/Object.h"
#include "scenes/BloodDemoDirector.h"

namespace Scenes {

void BuildBloodDemo(runtime::Scene& scene, const GameLaunch& launch) {
    BuildGame(scene, launch);
    Assets::Scripts::Wrestler *red = nullptr, *blue = nullptr;
    // The wrestler named "Red" will bleed; one with another name counts as blue, and the last one
    // found wins.
    for (Assets::Scripts::Wrestler* w : runtime::Object::FindObjectsOfType<Assets::Scripts::Wrestler>(true))
        (w->GetObject().Name() == "Red" ? red : blue) = w;
    auto& director = scene.CreateObject("BloodDemoDirector").AddComponent<BloodDemoDirector>();
    director.Bleeder = red;
    director.Target = blue;
}

}  // namespace Scenes
