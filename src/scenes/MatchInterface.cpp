/*
 * Builds the interface of a match and fills a GameUI with references to its parts: health bars,
 * touch and gamepad controls, replay screen, menus and messages. What belongs to play hangs under
 * one content object, as do the pause and end menus; the settings menu, loading text and
 * connection warning hang on the canvas itself, so they can show while the content is hidden.
 * Layout wraps MenuKit with this screen's defaults. The fighters must already have their keys,
 * since the controls copy them here.
 */
#include "scenes/MatchInterface.h"

#include "game/match/ButtonShaper.h"
#include "game/match/GameCamera.h"
#include "game/match/GameUI.h"
#include "game/match/TouchControls.h"
#include "game/replay/ReplayOverlay.h"
#include "game/replay/SaveReplayButton.h"
#include "game/replay/VideoExport.h"
#include "game/settings/SettingsManager.h"
#include "game/wrestler/Bot.h"
#include "game/wrestler/GamepadKeys.h"
#include "game/wrestler/KeyEmulation.h"
#include "game/wrestler/Wrestler.h"
#include "game/wrestler/WrestlerLocomotion.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/EventTrigger.h"
#include "runtime/ui/FocusScope.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/RectTransform.h"
#include "runtime/ui/Text.h"
#include "scenes/MenuKit.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Theme.h"

#include <string>

namespace Scenes {

using Assets::Scripts::GameUI;
using Assets::Scripts::Wrestler;
using runtime::Color;
using runtime::Object;
using runtime::Vector2;
using namespace runtime::ui;

namespace {

using namespace Theme;

// Distances count from the anchored edge, so the health bar spans 76 to 120 below the top.
constexpr float BarWidth = 760, BarTop = -76, BarHeight = 44;  // canvas units
constexpr float KeySize = 150, KeyGap = 24, KeyMargin = 40;

/// Places new interface elements in one canvas.
class Layout {
public:
    explicit Layout(runtime::Scene& scene) : _scene(scene) {}

    // One point serves as both anchors, so the offsets are the element's corners and its size does
    // not depend on the parent's.
    Object& Rect(Object& parent, const char* name, Vector2 anchor, Vector2 offsetMin, Vector2 offsetMax) {
        return Stretch(parent, name, anchor, anchor, offsetMin, offsetMax);
    }
    // With the anchors apart, the element grows with its parent and the offsets become margins:
    // {5, 5} and {-5, -5} leave 5 units free on every side.
    Object& Stretch(Object& parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin = {0, 0},
                    Vector2 offsetMax = {0, 0}) {
        return MenuKit::Element(_scene, name, parent, anchorMin, anchorMax, offsetMin, offsetMax);
    }
    // Clicks are off unless asked for, so decoration does not block the controls below it.
    static Image& Fill(Object& o, Color color, float cornerRadius, bool hit = false) {
        Image& image = MenuKit::Shape(o, color, cornerRadius);
        image.RaycastTarget = hit;
        return image;
    }
    // The text stays on one line, so the box has to be wide enough for the longest string it will
    // show.
    Text& Caption(Object& parent, const std::string& content, float size, Color color, TextAnchor align) {
        Text& text = MenuKit::Label(_scene, parent, content, size, color, align);
        text.GetObject().SetName("Text");
        text.SetWrap(false);
        return text;
    }
    /// A rounded button that brightens and rounds up under the pointer.
    Button& PushButton(Object& parent, const char* name, const char* label, Color color, Vector2 anchor, Vector2 offsetMin,
                       Vector2 offsetMax) {
        Object& o = Rect(parent, name, anchor, offsetMin, offsetMax);
        Image& face = Fill(o, color, 36, true);
        auto& button = o.AddComponent<Button>();
        button.TargetGraphic = &face;
        button.Colors.Highlighted = {1.12f, 1.12f, 1.12f, 1};
        auto& shaper = o.AddComponent<Ragdolls::Engine::UI::ButtonShaper>();
        shaper.Images.emplace_back(&face);
        shaper.SelectedRoundness = 2.5f;
        Caption(o, label, TextSize::Button, Ink, TextAnchor::MiddleCenter).SetBold(true);
        return button;
    }

private:
    runtime::Scene& _scene;
};

struct HealthDisplay {
    Image* Bar;
    Text* Wins;
};

HealthDisplay BuildHealthBar(Layout& ui, Object& hud, const MatchSide& side, bool left) {
    const float corner = left ? 0.f : 1.f;
    // The left edge as seen from the anchored corner: the bar covers 40 to 800 on the left, and
    // -40 - 760 = -800 to -40 on the right, so the two mirror each other.
    const float x0 = left ? 40 : -40 - BarWidth;
    Object& frame = ui.Rect(hud, "HealthFrame", {corner, 1}, {x0, BarTop - BarHeight}, {x0 + BarWidth, BarTop});
    Layout::Fill(frame, Frame, 22);
    Object& fill = ui.Stretch(frame, "Health", {0, 0}, {1, 1}, {5, 5}, {-5, -5});
    // The fill is inset by 5, so its radius is 22 - 5 = 17 and the border stays even round the
    // corners.
    Image& bar = Layout::Fill(fill, side.Team, 17);
    bar.Type = ImageType::Filled;
    // The fill starts at the bar's outer end, so a smaller fill amount shrinks it towards the edge
    // of the screen.
    bar.Origin = left ? FillOrigin::Left : FillOrigin::Right;
    const TextAnchor nameAlign = left ? TextAnchor::LowerLeft : TextAnchor::LowerRight;
    const TextAnchor winsAlign = left ? TextAnchor::UpperLeft : TextAnchor::UpperRight;
    ui.Caption(ui.Stretch(frame, "Name", {0, 1}, {1, 1}, {8, 6}, {-8, 58}), side.Fighter->Name, TextSize::Name, Ink, nameAlign).SetBold(true);
    Text& wins = ui.Caption(ui.Stretch(frame, "Wins", {0, 0}, {1, 0}, {8, -46}, {-8, -6}), "Wins: 0", TextSize::Small, Muted, winsAlign);
    return {&bar, &wins};
}

/// A screen button that holds `key` while pressed.
void BuildKeyButton(Layout& ui, Object& parent, KeyEmulation& emulation, runtime::input::KeyCode key, const char* label,
                    Color team, Vector2 anchor, float x) {
    const float y = KeyMargin;
    Object& o = ui.Rect(parent, "Key", anchor, {x, y}, {x + KeySize, y + KeySize});
    // Half the size as radius turns the square into a circle. The hit flag is needed for it to
    // receive presses.
    Layout::Fill(o, {team.r, team.g, team.b, 0.42f}, KeySize / 2, true);
    ui.Caption(o, label, TextSize::Key, Ink, TextAnchor::MiddleCenter).SetBold(true);
    auto& emulator = o.AddComponent<KeyEmulator>();
    emulator.triggerType = KeyEmulator::TriggerType::OnClick;
    // The key is copied, so a later change of the fighter's keys does not reach this button.
    emulator.emulatedKeys = {key};
    auto& trigger = o.AddComponent<EventTrigger>();
    // The emulator sits on the same object as the trigger that captures it, so the two go
    // together. Down and up are wired as a pair: without the up handler, lifting the finger would
    // not tell the emulator to let go.
    trigger.AddTrigger(EventTriggerType::PointerDown).Callback.Add([&emulator](const PointerEventData&) { emulator.OnPointerDown(); });
    trigger.AddTrigger(EventTriggerType::PointerUp).Callback.Add([&emulator](const PointerEventData&) { emulator.OnPointerUp(); });
    emulation.emulators.emplace_back(&emulator);
}

/// Walking buttons in one bottom corner, in screen order; the attack button in `attackCorner`.
void BuildFighterKeys(Layout& ui, Object& controls, KeyEmulation& emulation, const MatchSide& side, bool leftCorner,
                      bool attackLeftCorner) {
    const auto& keys = *side.Fighter->Locomotion;
    // Forward points at the opponent: right for the left fighter, left for the right one.
    const runtime::input::KeyCode screenLeft = leftCorner ? keys.WalkBack : keys.WalkForward;
    const runtime::input::KeyCode screenRight = leftCorner ? keys.WalkForward : keys.WalkBack;
    const Vector2 corner{leftCorner ? 0.f : 1.f, 0};
    // Left edge of the walking pair. On the right it is -40 - 300 - 24 = -364, so the buttons
    // start at -364 and -190 and the second ends 40 from the edge; on the left they start at 40
    // and 214.
    const float first = leftCorner ? KeyMargin : -KeyMargin - 2 * KeySize - KeyGap;
    BuildKeyButton(ui, controls, emulation, screenLeft, "<", side.Team, corner, first);
    BuildKeyButton(ui, controls, emulation, screenRight, ">", side.Team, corner, first + KeySize + KeyGap);
    const Vector2 attackCorner{attackLeftCorner ? 0.f : 1.f, 0};
    // In the walking pair's own corner the attack button goes on the inner side: 40 + 2 * 174 =
    // 388 on the left, -364 - 174 = -538 on the right. Alone in the other corner it keeps just the
    // margin, for example -40 - 150 = -190 on the right.
    const float attackX = attackLeftCorner == leftCorner
                              ? (leftCorner ? first + 2 * (KeySize + KeyGap) : first - KeySize - KeyGap)
                              : (attackLeftCorner ? KeyMargin : -KeyMargin - KeySize);
    BuildKeyButton(ui, controls, emulation, keys.AttackKey, "HIT", side.Team, attackCorner, attackX);
}

/// A set of on-screen fighter buttons: up only while the screen is touched, and hidden until
/// the controller has chosen the set for the mode, so that the two never show together.
Object& TouchButtons(Layout& ui, Object& content, const char* name) {
    Object& set = ui.Stretch(content, name, {0, 0}, {1, 1});
    set.AddComponent<CanvasGroup>();
    set.AddComponent<Assets::Scripts::TouchControls>();
    set.SetActive(false);
    return set;
}

/// Controllers: the first drives the left fighter and the second the right; with one fighter
/// played on this screen, any controller drives it.
void BuildGamepads(runtime::Scene& scene, KeyEmulation& emulation, const MatchSide& left, const MatchSide& right) {
    const bool onePlayer = Assets::Scripts::Bot::Enabled || GameUI::MultiPlayerGame;
    // Returns the component so that the caller can add what differs: Pause is set on the left
    // fighter's pad alone.
    const auto drive = [&](const MatchSide& side, std::vector<int> players, bool forwardIsRight) -> GamepadKeys& {
        auto& pad = scene.CreateObject("Gamepad", &emulation.GetTransform()).AddComponent<GamepadKeys>();
        pad.Emulation = &emulation;
        pad.Players = std::move(players);
        pad.Forward = side.Fighter->Locomotion->WalkForward;
        pad.Back = side.Fighter->Locomotion->WalkBack;
        pad.Attack = side.Fighter->Locomotion->AttackKey;
        pad.ForwardIsRight = forwardIsRight;
        return pad;
    };
    // Players lists controller indices. With one player, 0 to 3 all drive the left fighter; with
    // two, 0 drives the left and 1 the right.
    drive(left, onePlayer ? std::vector{0, 1, 2, 3} : std::vector{0}, true).Pause = runtime::input::KeyCode::Escape;
    if (!onePlayer) drive(right, {1}, false);
}

/// The settings panel over the dimmed match, in place of the content; its back button closes it.
void BuildSettingsMenu(runtime::Scene& scene, Layout& ui, Object& hud, GameUI& game) {
    Object& menu = ui.Stretch(hud, "SettingsMenu", {0, 0}, {1, 1});
    Layout::Fill(menu, Dim, 0, true);
    menu.AddComponent<FocusScope>();
    Object& panel = BuildSettingsPanel(scene, menu).GetObject();
    // The Ref is tested on the click, so the button does nothing once the GameUI is gone.
    MenuKit::MakeButton(scene, panel, "Back", {0, -370}, {300, 90}, false).OnClick.Add([owner = runtime::Ref<GameUI>(&game)] {
        if (owner) owner->Settings();
    });
    menu.SetActive(false);
    game.SettingsMenu = &menu;
}

/// A centred panel, `halfWidth` canvas units each side, for one row of buttons below the central text.
Object& BuildMenuPanel(Layout& ui, Object& parent, const char* name, float halfWidth = 420) {
    // By default 840 by 180 units, centred 240 below the middle. A row of buttons 110 high leaves
    // 35 free above and below.
    Object& panel = ui.Rect(parent, name, {0.5f, 0.5f}, {-halfWidth, -330}, {halfWidth, -150});
    Layout::Fill(panel, PanelFace, 40);
    return panel;
}

/// Above the paused match: drag anywhere to scrub, a "REPLAY" tag, where the playback stands,
/// the way back to the end menu, and the hold-to-record button.
void BuildReplayScreen(Layout& ui, Object& parent, GameUI& game) {
    Object& screen = ui.Stretch(parent, "ReplayScreen", {0, 0}, {1, 1});
    game.ReplayScreen = &screen.AddComponent<CanvasGroup>();
    auto& overlay = screen.AddComponent<Assets::Scripts::ReplayOverlay>();
    screen.AddComponent<FocusScope>();

    // First, so that every control of the screen lies above it.
    Object& zone = ui.Stretch(screen, "ReplayControlZone", {0, 0}, {1, 1});
    Layout::Fill(zone, Clear, 0, true);
    auto& scrub = zone.AddComponent<EventTrigger>();
    // Added without callbacks: the entries are there for the overlay, which gets this trigger as
    // its ScrubZone.
    scrub.AddTrigger(EventTriggerType::PointerDown);
    scrub.AddTrigger(EventTriggerType::PointerUp);
    overlay.ScrubZone = &scrub;

    Object& tag = ui.Rect(screen, "ReplayTag", {0.5f, 1}, {-150, -124}, {150, -30});
    Layout::Fill(tag, Frame, 47);
    Layout::Fill(ui.Rect(tag, "Dot", {0, 0.5f}, {40, -14}, {68, 14}), Recording, 14);
    Object& label = ui.Stretch(tag, "Label", {0, 0}, {1, 1}, {90, 0}, {-30, 0});
    ui.Caption(label, "REPLAY", TextSize::Heading, Ink, TextAnchor::MiddleLeft).SetBold(true);

    // The 360 on either side leaves room for the Back button, which ends at 40 + 260 = 300, and
    // for the record button, which takes up the outer 170.
    Object& scrubber = ui.Stretch(screen, "Scrubber", {0, 0}, {1, 0}, {360, KeyMargin}, {-360, KeyMargin + 110});
    Layout::Fill(scrubber, Frame, 30);
    Object& top = ui.Stretch(scrubber, "Row", {0, 1}, {1, 1}, {34, -62}, {-34, -12});
    ui.Caption(top, "Drag to scrub", TextSize::Caption, Muted, TextAnchor::MiddleLeft);
    overlay.TimeLabel = &ui.Caption(top, "", TextSize::Caption, Ink, TextAnchor::MiddleRight);
    Object& track = ui.Stretch(scrubber, "Track", {0, 0}, {1, 0}, {34, 26}, {-34, 44});
    Layout::Fill(track, Quiet, 9);
    Image& position = Layout::Fill(ui.Stretch(track, "Position", {0, 0}, {1, 1}), Highlight, 9);
    position.Type = ImageType::Filled;
    overlay.Progress = &position;

    Button& back = ui.PushButton(screen, "Back", "Back", Quiet, {0, 0}, {KeyMargin, KeyMargin}, {KeyMargin + 260, KeyMargin + 110});
    back.OnClick.Add([game = runtime::Ref<GameUI>(&game)] {
        if (game) game->Replay(false);
    });

    // Three nested circles: the radius is 65, an inset of 9 gives 56 and one of 26 gives 39, which
    // makes a rim, a well and a dot. The bottom sits 10 lower than the scrubber's, so that both
    // are centred at height 95.
    Object& record = ui.Rect(screen, "RecordButton", {1, 0}, {-KeyMargin - 130, KeyMargin - 10}, {-KeyMargin, KeyMargin + 120});
    Layout::Fill(record, {Ink.r, Ink.g, Ink.b, 0.9f}, 65, true);
    Layout::Fill(ui.Stretch(record, "Well", {0, 0}, {1, 1}, {9, 9}, {-9, -9}), Frame, 56);
    Layout::Fill(ui.Stretch(record, "Dot", {0, 0}, {1, 1}, {26, 26}, {-26, -26}), Recording, 39);
    auto& hold = record.AddComponent<EventTrigger>();
    hold.AddTrigger(EventTriggerType::PointerDown);  // starts the clip
    hold.AddTrigger(EventTriggerType::PointerUp);    // stops and saves it
    game.RecordButton = &hold;
    overlay.RecordButton = &record;
    screen.SetActive(false);
}

}  // namespace

// Creates siblings from back to front: bars and controls, replay screen, pause and end menus, then
// the large text above them. The returned GameUI lives on an object of its own, not under the
// canvas it controls.
GameUI& BuildMatchInterface(runtime::Scene& scene, MatchSide left, MatchSide right, Assets::Scripts::GameCamera& camera) {
    scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    Layout ui(scene);
    Object& hud = MenuKit::ScreenCanvas(scene, "MatchInterface");
    // Must stay below the house advert's order of 20, so that the advert covers the match.
    hud.GetComponent<Canvas>()->SortingOrder = 1;
    auto& game = scene.CreateObject("GameUI").AddComponent<GameUI>();
    game.LeftWrestler = left.Fighter;
    game.RightWrestler = right.Fighter;
    game.Camera = &camera;

    Object& content = ui.Stretch(hud, "Content", {0, 0}, {1, 1});
    game.ContentRoot = &content;
    const HealthDisplay leftBar = BuildHealthBar(ui, content, left, true);
    const HealthDisplay rightBar = BuildHealthBar(ui, content, right, false);
    game.LeftHealth = leftBar.Bar;
    game.LeftWins = leftBar.Wins;
    game.RightHealth = rightBar.Bar;
    game.RightWins = rightBar.Wins;
    game.PauseButtons.emplace_back(&ui.PushButton(content, "PauseButton", "II", Quiet, {0.5f, 1}, {-50, -124}, {50, -24}));

    // On the canvas, not the content: Start on a pad still closes the settings panel that hides it.
    auto& emulation = hud.AddComponent<KeyEmulation>();
    Object& two = TouchButtons(ui, content, "TwoPlayerControls");
    // With two players, each fighter's walking and attack buttons share its own corner. The single
    // set below gives the left fighter the walking buttons on the left and the attack on the
    // right, so one player can use both hands.
    BuildFighterKeys(ui, two, emulation, left, true, true);
    BuildFighterKeys(ui, two, emulation, right, false, false);
    Object& single = TouchButtons(ui, content, "SinglePlayerControls");
    BuildFighterKeys(ui, single, emulation, left, true, false);
    game.TwoPlayerControls = &two;
    game.SinglePlayerControls = &single;
    BuildGamepads(scene, emulation, left, right);

    BuildReplayScreen(ui, content, game);

    Object& pause = ui.Stretch(content, "PauseMenu", {0, 0}, {1, 1});
    Layout::Fill(pause, Dim, 0, true);  // the dimmed match takes no clicks
    pause.AddComponent<FocusScope>().Priority = 1;  // over the replay a network client pauses
    Object& pausePanel = BuildMenuPanel(ui, pause, "Panel");
    // Widths of 260, 230 and 260 with gaps of 20 make a row from -395 to 395, which ends 25 short
    // of the panel's edges at 420.
    game.PauseButtons.emplace_back(&ui.PushButton(pausePanel, "Resume", "Resume", Accent, {0.5f, 0.5f}, {-395, -55}, {-135, 55}));
    game.SettingsButton = &ui.PushButton(pausePanel, "Settings", "Settings", Quiet, {0.5f, 0.5f}, {-115, -55}, {115, 55});
    game.MenuButtons.emplace_back(&ui.PushButton(pausePanel, "Menu", "Menu", Quiet, {0.5f, 0.5f}, {135, -55}, {395, 55}));
    pause.SetActive(false);
    game.PauseMenu = &pause;

    // The five buttons fill a row from -670 to 670, so 695 keeps the same margin of 25 as the
    // pause panel.
    Object& end = BuildMenuPanel(ui, content, "EndMenu", 695);
    end.AddComponent<FocusScope>();
    game.ContinueButton = &ui.PushButton(end, "NextRound", "Next round", Accent, {0.5f, 0.5f}, {-670, -55}, {-410, 55});
    game.ReplayButton = &ui.PushButton(end, "Replay", "Replay", Quiet, {0.5f, 0.5f}, {-390, -55}, {-170, 55});
    ui.PushButton(end, "SaveReplay", "Save replay", Quiet, {0.5f, 0.5f}, {-150, -55}, {120, 55})
        .OnClick.Add([] { Assets::Scripts::SaveReplayButton::OnClick(); });
    // The label is passed on as a C string, so ButtonLabel has to end in a null character.
    Button& saveVideo = ui.PushButton(end, "SaveVideo", Assets::Scripts::VideoExport::ButtonLabel.data(), Quiet,
                                      {0.5f, 0.5f}, {140, -55}, {430, 55});
    // The export is started with the button's own text. It is held through a Ref because the click
    // comes long after this function has returned.
    saveVideo.OnClick.Add([label = runtime::Ref<Text>(saveVideo.GetObject().GetComponentInChildren<Text>())] {
        Assets::Scripts::VideoExport::Instance().Start(label.Get());
    });
    game.MenuButtons.emplace_back(&ui.PushButton(end, "Menu", "Menu", Quiet, {0.5f, 0.5f}, {450, -55}, {670, 55}));
    end.SetActive(false);
    game.EndMenu = &end;

    // The box spans -110 to 170 around the middle, while the menu panels begin at -150 and go
    // down, so a message and the menu buttons can show together without overlapping.
    Object& message = ui.Stretch(content, "BigText", {0, 0.5f}, {1, 0.5f}, {0, -110}, {0, 170});
    game.BigText = &ui.Caption(message, "", TextSize::Display, Highlight, TextAnchor::MiddleCenter);
    game.BigText->SetBold(true);
    // Built on the canvas after the content, so its dimmer lies over the content. The loading text
    // and the connection warning come later and lie above it.
    BuildSettingsMenu(scene, ui, hud, game);
    game.LoadingText = &ui.Caption(ui.Stretch(hud, "Loading", {0, 0}, {1, 0}, {0, 30}, {-40, 90}), "Loading...", TextSize::Body, Muted,
                                   TextAnchor::LowerRight);
    Object& warning = ui.Rect(hud, "ConnectionIssues", {0.5f, 1}, {-330, -220}, {330, -146});
    Layout::Fill(warning, Frame, 26);
    ui.Caption(warning, "Connection issues…", TextSize::Name, Highlight, TextAnchor::MiddleCenter);
    warning.SetActive(false);  // shown while the network stream stalls
    game.ConnectionIssues = &warning;
    return game;
}

}  // namespace Scenes
