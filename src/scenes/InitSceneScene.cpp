/*
 * Builds the loading screen: title, subtitle, progress bar and status line, then an InitScene
 * component that is given the status text, the bar and the name of the scene to load.
 */
#include "scenes/InitSceneScene.h"

#include "game/frame/SceneData.h"
#include "game/match/InitScene.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"

namespace Scenes {

using namespace MenuKit;
using runtime::ui::TextAnchor;

void BuildInitScene(runtime::Scene& scene) {
    BackdropCamera(scene);
    runtime::Object& canvas = ScreenCanvas(scene, "Loader");
    Label(scene, canvas, "RINGSIDE", 150, Ink, TextAnchor::MiddleCenter, {0, 0.5f}, {1, 0.5f}, {0, 40}, {0, 240}).SetBold(true);
    Label(scene, canvas, "ragdoll wrestling", 44, Accent, TextAnchor::MiddleCenter, {0, 0.5f}, {1, 0.5f}, {0, -20}, {0, 50});
    runtime::Object& track = Element(scene, "ProgressTrack", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {-400, -170}, {400, -146});
    Shape(track, Track, 12);
    // The bar covers the whole track and is cut by its fill amount, so progress changes the fill
    // and not the size. It starts at 0 to agree with the "0%" of the first status text.
    auto& bar = Shape(Element(scene, "Progress", track, {0, 0}, {1, 1}, {0, 0}, {0, 0}), Accent, 12);
    bar.Type = runtime::ui::ImageType::Filled;
    bar.SetFillAmount(0);
    auto& status = Label(scene, canvas, "Loading... 0%", 34, Muted, TextAnchor::MiddleCenter, {0, 0.5f}, {1, 0.5f}, {0, -250}, {0, -190});

    auto& loader = canvas.AddComponent<Assets::Scripts::InitScene>();
    loader.LoadingText = &status;
    loader.ProgressBar = &bar;
    loader.SceneToLoad = "Menu";
    loader.MinimumShowTime = 0.8f;
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>().Check();
}

}  // namespace Scenes
