/*
 * Builds the consent screen: a backdrop camera, a canvas with the BackupConsent component, and a
 * panel with the explanation and two buttons that pass true or false to its Answer. The component
 * is added before the buttons, because both click handlers hold a reference to it.
 */
#include "scenes/GdprScene.h"

#include "game/frame/SceneData.h"
#include "game/platform/BackupConsent.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"

namespace Scenes {

using namespace MenuKit;
using runtime::ui::TextAnchor;

namespace {

constexpr const char* Explanation =
    "Ringside is free to play because it shows an advert between some rounds. With your permission "
    "our advertising partners may use identifiers of this device, its rough location and what you are "
    "interested in to choose adverts that suit you. Without it you still see adverts, only less "
    "personal ones. You can change your mind at any time in the settings of your device.";

}  // namespace

void BuildGdpr(runtime::Scene& scene) {
    BackdropCamera(scene);
    runtime::Object& canvas = ScreenCanvas(scene, "Consent");
    auto& consent = canvas.AddComponent<Assets::Scripts::BackupConsent>();
    runtime::Object& panel = Panel(scene, canvas, {1280, 760}, "Your privacy");
    // The offsets hang from the panel's top edge: 90 units in from either side leaves 1280 - 180 =
    // 1100 in width, and 190 to 520 below the top leaves 330 in height. A longer text has to fit
    // this box.
    auto& text = Label(scene, panel, Explanation, 36, Muted, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {90, -520}, {-90, -190});
    text.SetWrap(true);
    MakeButton(scene, panel, "Accept", {170, -260}, {420, 100}, true).OnClick.Add([&consent] { consent.Answer(true); });
    auto& decline = MakeButton(scene, panel, "Not now", {-270, -260}, {340, 100}, false);
    decline.OnClick.Add([&consent] { consent.Answer(false); });
    // A key pressed without reading gives no consent.
    panel.AddComponent<runtime::ui::FocusScope>().FirstSelected = &decline;
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>().Check();
}

}  // namespace Scenes
