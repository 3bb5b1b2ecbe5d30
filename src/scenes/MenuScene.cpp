/*
 * Builds the start menu: a ring as backdrop, seven screens standing around it in the world, and a
 * camera that travels between them. BuildMenu creates the camera and the flow components first,
 * because the button handlers made by MenuBuilder refer to them. Each screen is registered with
 * the camera, and buttons ask the camera for a screen number or to go back. MenuBuilder also
 * collects the key lists and the objects meant for one kind of device, and passes them on once the
 * screens exist. Starting a match stores the chosen mode in BotSetup, then asks the camera for the
 * transition.
 */
#include "scenes/MenuScene.h"

#include "game/frame/SceneData.h"
#include "game/match/ApplicationCommands.h"
#include "game/match/CrossplatformSetup.h"
#include "game/match/MenuCamera.h"
#include "game/settings/KeyRebinder.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/BotSetup.h"
#include "runtime/core/Object.h"
#include "runtime/render/Camera.h"
#include "runtime/render/Light.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Text.h"
#include "scenes/AdsBuilder.h"
#include "scenes/EffectsBuilder.h"
#include "scenes/MenuKit.h"
#include "scenes/NetworkScreen.h"
#include "scenes/RingBuilder.h"
#include "scenes/SettingsPanel.h"

#include <fmt/format.h>

namespace Scenes {

using namespace MenuKit;
using Assets::Scripts::MenuCamera;
using runtime::Object;
using runtime::Vector2;
using runtime::Vector3;
using runtime::ui::Button;
using runtime::ui::TextAnchor;

namespace {

// Where each screen stands around the ring, and which way it faces (yaw, degrees); the camera
// rests 4 m in front of it, so the ring shows behind most screens.
struct Placement {
    const char* Name;
    Vector3 Position;
    float Yaw;
};
// The rows stand in the order of Screen, which indexes this table. MainScreen at z = 7, turned by
// 180, is seen from z = 11, looking toward -z across the ring.
constexpr Placement Placements[] = {
    {"MainScreen", {0, 2.4f, 7}, 180},      {"ModeScreen", {-6.5f, 2.4f, 5}, 145},
    {"SettingsScreen", {6.5f, 2.4f, 5}, 215}, {"NetworkScreen", {-9, 2.8f, -2}, 110},
    {"HowToScreen", {9, 2.8f, -2}, 250},     {"QuitScreen", {0, 2.8f, -8}, 0},
    {"PrivacyScreen", {0, 7.5f, 6}, 180},
};
// The value serves both as a row of Placements and as the number given to SelectMenu, so a new
// screen needs the same position here, in the table and in BuildMenu's sequence of calls.
enum Screen { Main, Mode, Settings, Network, HowTo, Quit, Privacy };

/// The fighters' keys as bound now, the pause, the controllers and the menus, for a Controls box.
std::string ControlsText(const Assets::Scripts::KeyBindings& keys) {
    using Assets::Scripts::KeyBindings;
    const auto side = [&](KeyBindings::Side s, const char* colour) {
        return fmt::format("<color={}>{}</color>   forward {}   back {}   attack {}", colour, KeyBindings::SideName(s),
                           KeyBindings::DisplayName(keys.Get(s, KeyBindings::Forward)),
                           KeyBindings::DisplayName(keys.Get(s, KeyBindings::Back)),
                           KeyBindings::DisplayName(keys.Get(s, KeyBindings::Attack)));
    };
    return fmt::format("{}\n\n{}\n\nEscape or Start pauses the match\n"
                       "<color=#f2c14e>Controllers</color>  first Red, second Blue:\nstick or d-pad walks, A attacks\n\n"
                       "Menus  arrows or d-pad move, Enter or A chooses, Escape or B goes back",
                       side(KeyBindings::Red, "#ff5a4a"), side(KeyBindings::Blue, "#5a8cff"));
}

// Lives only as a local of BuildMenu and is gone before the first click. Its handlers therefore
// capture the camera, a component or a copied list, never the builder itself.
class MenuBuilder {
public:
    MenuBuilder(runtime::Scene& scene, MenuCamera& camera) : _scene(scene), _camera(camera) {}

    Object& AddScreen(int index) {
        const Placement& p = Placements[index];
        Object& root = WorldScreen(_scene, p.Name, p.Position, p.Yaw);
        // At 3 % opacity the screen is barely visible until its group's alpha is raised; the
        // camera is given the group along with the root.
        root.GetComponent<runtime::ui::CanvasGroup>()->Alpha = 0.03f;
        // Entries follow the order of the calls, so the screens must be added in the order of
        // Screen for their numbers to match.
        _camera.MenuScreens.push_back({&root, root.GetComponent<runtime::ui::CanvasGroup>()});
        return root;
    }

    Button& Go(Object& panel, const char* caption, Vector2 centre, int screen, bool primary = false) {
        Button& button = MakeButton(_scene, panel, caption, centre, {560, 96}, primary);
        button.OnClick.Add([camera = &_camera, screen] { camera->SelectMenu(screen); });
        return button;
    }

    Button& Back(Object& panel, Vector2 centre) {
        Button& button = MakeButton(_scene, panel, "Back", centre, {300, 90}, false);
        button.OnClick.Add([camera = &_camera] { camera->GoBack(); });
        return button;
    }

    void MainScreen() {
        Object& screen = AddScreen(Main);
        Label(_scene, screen, "RINGSIDE", 170, Ink, TextAnchor::MiddleCenter, {0, 1}, {1, 1}, {0, -250}, {0, -40}).SetBold(true);
        Label(_scene, screen, "ragdoll wrestling", 46, Accent, TextAnchor::MiddleCenter, {0, 1}, {1, 1}, {0, -300}, {0, -230});
        // The column is 600 by 540 units with its centre 110 below the screen's. The buttons are
        // 96 high and 115 apart, which leaves 19 between them.
        Object& column = Element(_scene, "Buttons", screen, {0.5f, 0.5f}, {0.5f, 0.5f}, {-300, -380}, {300, 160});
        Shape(Element(_scene, "Shade", column, {0, 0}, {1, 1}, {-50, -20}, {50, 20}), {0.03f, 0.035f, 0.05f, 0.8f}, 48);
        Go(column, "Play", {0, 210}, Mode, true);
        Go(column, "Settings", {0, 95}, Settings);
        Go(column, "How to play", {0, -20}, HowTo);
        // Quit comes last, so a device that hides it shows no gap in the column.
        _desktopOnly.emplace_back(&Go(column, "Quit", {0, -135}, Quit).GetObject());
    }

    void ModeScreen(Assets::Scripts::BotSetup& setup) {
        Object& panel = Panel(_scene, AddScreen(Mode), {1500, 860}, "Choose a match");
        // Makes a click handler for one BotSetup method. The outer lambda is called at once, while
        // the inner one lives on in the button, so it copies the camera pointer and the method and
        // refers to the component itself.
        const auto start = [camera = &_camera, &setup](void (Assets::Scripts::BotSetup::*choose)()) {
            return [camera, &setup, choose] {
                // Without this test a second press during the glide could change the mode already
                // chosen and ask for the transition again.
                if (!camera->MoveToTarget) return;  // already gliding into a match
                (setup.*choose)();
                camera->Transition("Game");
            };
        };
        MakeButton(_scene, panel, "Against the computer", {-340, 190}, {640, 100}, true)
            .OnClick.Add(start(&Assets::Scripts::BotSetup::OnSinglePlayer));
        MakeButton(_scene, panel, "Two players, one screen", {-340, 70}, {640, 100}, false)
            .OnClick.Add(start(&Assets::Scripts::BotSetup::OnTwoPlayer));
        MakeButton(_scene, panel, "Local network", {-340, -50}, {640, 100}, false)
            .OnClick.Add([camera = &_camera] { camera->SelectMenu(Network); });
        Controls(panel, {390, 60});
        Object& touch = Label(_scene, panel, "Hold the arrow and fist buttons on your side of the screen to walk and punch.",
                              34, Muted, TextAnchor::MiddleLeft, {0.5f, 0.5f}, {0.5f, 0.5f}, {60, -140}, {720, 260})
                            .GetObject();
        // The hint lies over the area of the Controls box, x from 60 to 720 against 50 to 730, so
        // only one of the two should show. It starts hidden and is listed for phones.
        touch.SetActive(false);
        _phoneOnly.emplace_back(&touch);
        Back(panel, {0, -330});
    }

    // Each call adds one text to _controls and one box to _desktopOnly. The box reaches 200 above
    // the given point and 280 below it, so a centre of (390, 60) gives y from -220 to 260.
    Object& Controls(Object& panel, Vector2 centre) {
        Object& box = Element(_scene, "Controls", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, centre - Vector2(340, 280),
                              centre + Vector2(340, 200));
        Shape(box, {0.06f, 0.07f, 0.1f, 0.9f}, 28);
        Label(_scene, box, "Controls", 40, Ink, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {36, -80}, {-36, -24}).SetBold(true);
        _controls.emplace_back(&Label(_scene, box, ControlsText(Assets::Scripts::KeyBindings::Read()), 32, Muted,
                                      TextAnchor::UpperLeft, {0, 0}, {1, 1}, {36, 24}, {-36, -96}));
        _desktopOnly.emplace_back(&box);
        return box;
    }

    /// The key lists follow a change made on the settings screen.
    void FollowKeyChanges(Object& settingsScreen) {
        // The search takes in inactive objects too. The settings screen must hold a KeyRebinder,
        // since the result is used directly.
        auto* rebinder = settingsScreen.GetComponentInChildren<Assets::Scripts::KeyRebinder>(true);
        // Copies the list as it is now, so both Controls boxes must have been built before. Each
        // text is tested in case it has been destroyed by the time a key changes.
        rebinder->OnChanged.Add([texts = _controls](const Assets::Scripts::KeyBindings& keys) {
            for (const auto& text : texts)
                if (text) text->SetText(ControlsText(keys));
        });
    }

    /// Keys on a desktop, on-screen buttons on a phone.
    void SwitchByPlatform(Assets::Scripts::CrossplatformSetup& setup) {
        using Assets::Scripts::RuntimePlatform;
        // The lists are copied into the setup, so this has to follow the last screen; an object
        // listed later would belong to no platform.
        setup.Platforms.push_back({{RuntimePlatform::LinuxPlayer, RuntimePlatform::WindowsPlayer, RuntimePlatform::OSXPlayer},
                                   _desktopOnly, {}, {}});
        setup.Platforms.push_back({{RuntimePlatform::Android, RuntimePlatform::IPhonePlayer}, _phoneOnly, {}, {}});
    }

    Object& SettingsScreen() {
        Object& screen = AddScreen(Settings);
        Back(BuildSettingsPanel(_scene, screen).GetObject(), {0, -370});
        return screen;
    }

    void NetworkScreen() {
        Object& panel = Panel(_scene, AddScreen(Network), {1500, 900}, "Local network");
        BuildNetworkScreen(_scene, panel, _camera);
        Back(panel, {0, -370});
    }

    void HowToScreen() {
        Object& panel = Panel(_scene, AddScreen(HowTo), {1500, 860}, "How to play");
        Label(_scene, panel,
              "Walk up to your opponent and throw punches at the chest. Hard blows hurt, draw blood and "
              "can tear a limb off. The first fighter to lose all health, lose the head, fall out of the "
              "ring or sink to the mat loses the round.",
              34, Muted, TextAnchor::UpperLeft, {0, 1}, {0.5f, 1}, {70, -720}, {-30, -190});
        Controls(panel, {370, 40});
        Back(panel, {0, -340});
    }

    void QuitScreen(Assets::Scripts::ApplicationCommands& commands) {
        Object& screen = AddScreen(Quit);
        Object& panel = Panel(_scene, screen, {1100, 560}, "Leave the ring?");
        Label(_scene, panel, "Your settings are saved for the next time.", 36, Muted, TextAnchor::MiddleCenter, {0, 0.5f},
              {1, 0.5f}, {40, 10}, {-40, 80});
        MakeButton(_scene, panel, "Quit", {170, -140}, {300, 96}, true).OnClick.Add([&commands] { commands.Quit(); });
        // Staying is the safe answer for a key pressed by mistake.
        screen.GetComponent<runtime::ui::FocusScope>()->FirstSelected = &Back(panel, {-200, -140});
    }

    // No button made by this builder leads here, and there is no Back: the way on is
    // AcceptPrivacy. The camera also gets the panel, not the root, through PrivacyMenu.
    void PrivacyScreen() {
        Object& root = AddScreen(Privacy);
        Object& panel = Panel(_scene, root, {1400, 640}, "Before the first bell");
        Label(_scene, panel,
              "Ringside keeps your settings and match choices on this device only. Adverts between rounds "
              "follow the choice you made when the game first started. Accept these terms to enter the ring.",
              36, Muted, TextAnchor::UpperLeft, {0, 1}, {1, 1}, {90, -480}, {-90, -190});
        MakeButton(_scene, panel, "Accept and play", {0, -170}, {560, 100}, true).OnClick.Add([camera = &_camera] { camera->AcceptPrivacy(); });
        _camera.PrivacyMenu = &panel;
    }

private:
    runtime::Scene& _scene;
    MenuCamera& _camera;
    std::vector<runtime::Ref<Object>> _desktopOnly;
    std::vector<runtime::Ref<Object>> _phoneOnly;
    std::vector<runtime::Ref<runtime::ui::Text>> _controls;
};

void BuildBackdrop(runtime::Scene& scene) {
    BuildRing(scene, ArenaDefinition::Load(ArenaDefinition::Bundled()));
    Object& key = scene.CreateObject("KeyLight");
    key.GetTransform().SetRotation(runtime::Euler({50, 200, 0}));
    key.AddComponent<runtime::render::Light>().ShadowDistance = 20;
}

}  // namespace

void BuildMenu(runtime::Scene& scene) {
    EnsureAudioManager(scene);
    BuildBackdrop(scene);
    Object& eye = BackdropCamera(scene);
    auto& lens = *eye.GetComponent<runtime::render::Camera>();
    // From 4 m away a 60 degree view is 2 × 4 × tan 30 = 4.6 m high, so a screen 4 m tall fits
    // with about 0.3 m to spare above and below.
    lens.FieldOfView = 60;
    lens.MinAspect = 16.0f / 9;  // a 4:3 screen still shows a whole menu panel
    eye.GetTransform().SetPosition({0, 4.5f, 15});
    eye.GetTransform().SetRotation(runtime::LookRotation(Vector3(0, 1.5f, 0) - Vector3(0, 4.5f, 15)));
    auto& camera = eye.AddComponent<MenuCamera>();

    // Owns the components that the button handlers hold by reference, so it has to live as long as
    // the buttons do.
    Object& flow = scene.CreateObject("MenuFlow");
    auto& setup = flow.AddComponent<Assets::Scripts::BotSetup>();
    auto& commands = flow.AddComponent<Assets::Scripts::ApplicationCommands>();
    MenuBuilder menu(scene, camera);
    menu.MainScreen();
    menu.ModeScreen(setup);
    Object& settings = menu.SettingsScreen();
    menu.NetworkScreen();
    menu.HowToScreen();
    menu.FollowKeyChanges(settings);
    menu.QuitScreen(commands);
    menu.PrivacyScreen();
    menu.SwitchByPlatform(flow.AddComponent<Assets::Scripts::CrossplatformSetup>());
    BuildAds(scene);
    scene.CreateObject("SceneData").AddComponent<Ragdolls::Engine::SceneManagement::SceneData>().Check();
}

}  // namespace Scenes
