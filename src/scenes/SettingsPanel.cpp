/*
 * Lays out the settings panel as three pages of controls stacked in the same place, with tabs that
 * show one and hide the others. The page builders only create controls and store them in the
 * fields of three components: the settings manager on the panel, and the preferences and key
 * components on their own pages. What a control does when it is moved is up to those components.
 * The pages have to exist before the tabs, which take hold of them and set which one shows first.
 */
#include "scenes/SettingsPanel.h"

#include "game/settings/KeyRebinder.h"
#include "game/settings/Preferences.h"
#include "game/settings/PreferencesPanel.h"
#include "game/settings/SettingsManager.h"
#include "runtime/core/Object.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "scenes/MenuKit.h"

#include <array>

namespace Scenes {

using namespace MenuKit;
using Assets::Scripts::KeyBindings;
using runtime::Object;
using runtime::Ref;
using runtime::ui::TextAnchor;

namespace {

// Rows from the top of the panel, canvas units: under the title and the page tabs.
constexpr float FirstRow = -290;
// Row(0) is at -290 and Row(4) at -650. A sixth row at -740 would run into the footnote, which
// takes up -750 to -700 on the 900 unit high panel.
constexpr float RowPitch = 90;
constexpr float Row(int i) { return FirstRow - RowPitch * float(i); }

// Plain pointers that are used only while the panel is being built; the tab handlers keep Refs
// instead.
struct Pages {
    Object* Match;
    Object* SoundScreen;
    Object* Keys;
};

/// A page filling the panel; only one shows at a time.
Object& Page(runtime::Scene& scene, Object& panel, const char* name) {
    return Element(scene, name, panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
}

/// The three tabs under the title; each shows its page and lights up.
void Tabs(runtime::Scene& scene, Object& panel, const Pages& pages) {
    const std::array<std::pair<const char*, Object*>, 3> tabs{{{"Match", pages.Match},
                                                               {"Sound & screen", pages.SoundScreen},
                                                               {"Keys", pages.Keys}}};
    // Both lists are shared by the three click handlers. The first handler is added when each list
    // holds one entry, but it reads them at the click, when they are full; copies of the vectors
    // would miss the later tabs.
    auto faces = std::make_shared<std::vector<Ref<runtime::ui::Image>>>();
    auto shown = std::make_shared<std::vector<Ref<Object>>>();
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        // Gives -360, 0 and 360 for the three tabs; at 340 wide they stand 20 units apart.
        const float x = (float(i) - 1) * 360;
        runtime::ui::Button& tab = MakeButton(scene, panel, tabs[i].first, {x, -195}, {340, 70}, i == 0, {0.5f, 1});
        faces->emplace_back(tab.GetObject().GetComponent<runtime::ui::Image>());
        shown->emplace_back(tabs[i].second);
        tab.OnClick.Add([faces, shown, i] {
            for (std::size_t j = 0; j < shown->size(); ++j) {
                // An empty Ref is skipped, so a page or tab face that is gone does not stop the
                // others from being updated.
                if ((*shown)[j]) (*shown)[j]->SetActive(j == i);
                if ((*faces)[j]) (*faces)[j]->SetColor(j == i ? Accent : Quiet);
            }
        });
    }
    // The Match page is left active, to go with the first tab, the one created with a true flag.
    pages.SoundScreen->SetActive(false);
    pages.Keys->SetActive(false);
}

void MatchPage(runtime::Scene& scene, Object& page, Assets::Scripts::SettingsManager& manager) {
    runtime::ui::Text* display = nullptr;
    using Manager = Assets::Scripts::SettingsManager;
    // Builds one slider row and wires it to the manager. SliderRow hands back the text that shows
    // the value through `display`, so `shown` can be set only after that call.
    const auto row = [&](int i, const char* caption, Manager::Range range, Ref<runtime::ui::Slider>& slider,
                         Ref<runtime::ui::Text>& shown) {
        slider = &SliderRow(scene, page, Row(i), caption, range.Min, range.Max, display);
        shown = display;
    };
    row(0, "Blood", Manager::BloodRange, manager.BloodSlider, manager.BloodDisplay);
    row(1, "Limbs tear at", Manager::DismemberRange, manager.DismemberSlider, manager.DismemberDisplay);
    row(2, "Game speed", Manager::SpeedRange, manager.SpeedSlider, manager.SpeedDisplay);
    row(3, "Fighter mass", Manager::MassRange, manager.MassSlider, manager.MassDisplay);
    manager.CollisionToggle = &ToggleRow(scene, page, Row(4), "Blood drops collide with each other");
}

void SoundScreenPage(runtime::Scene& scene, Object& page, Assets::Scripts::SettingsManager& manager,
                     Assets::Scripts::PreferencesPanel& preferences) {
    runtime::ui::Text* display = nullptr;
    using Manager = Assets::Scripts::SettingsManager;
    manager.VolumeSlider = &SliderRow(scene, page, Row(0), "Music volume", Manager::VolumeRange.Min, Manager::VolumeRange.Max, display);
    manager.VolumeDisplay = display;
    preferences.EffectsSlider = &SliderRow(scene, page, Row(1), "Effects volume", 0, 1, display);
    preferences.EffectsDisplay = display;
    preferences.FullscreenToggle = &ToggleRow(scene, page, Row(2), "Fullscreen (F11)");
    // The slider's value is an index into the offered sizes: with five sizes it runs from 0 to 4.
    // Whole numbers keep it from stopping between two of them.
    const float sizes = float(Assets::Scripts::DisplayPreferences::OfferedSizes().size());
    preferences.WindowSizeSlider = &SliderRow(scene, page, Row(3), "Window size", 0, sizes - 1, display, 230);
    preferences.WindowSizeSlider->SetWholeNumbers(true);
    preferences.WindowSizeDisplay = display;
    preferences.VSyncToggle = &ToggleRow(scene, page, Row(4), "Wait for the display (vertical sync)");
}

void KeysPage(runtime::Scene& scene, Object& page, Assets::Scripts::KeyRebinder& rebinder) {
    const float columns[] = {-40, 330};  // key buttons' centres from the panel's middle
    // `columns` and `TeamInk` hold one entry for each of two sides, so another side needs an entry
    // in both. Each heading is 320 wide, like the buttons under it.
    for (int s = 0; s < KeyBindings::SideCount; ++s)
        Label(scene, page, KeyBindings::SideName(KeyBindings::Side(s)), TextSize::Lead, TeamInk[s], TextAnchor::MiddleCenter, {0.5f, 1},
              {0.5f, 1}, {columns[s] - 160, Row(0) - 30}, {columns[s] + 160, Row(0) + 30})
            .SetBold(true);
    // Indexed by action number, so the order has to match the actions of KeyBindings and a new
    // action needs a caption here.
    const char* captions[] = {"Walk forward", "Walk back", "Attack"};
    for (int a = 0; a < KeyBindings::ActionCount; ++a) {
        // Row 0 holds the side names, so the actions start one row lower.
        const float y = Row(a + 1);
        Label(scene, page, captions[a], TextSize::Body, Ink, TextAnchor::MiddleLeft, {0, 1}, {0, 1}, {70, y - 30}, {520, y + 30});
        for (int s = 0; s < KeyBindings::SideCount; ++s) {
            // The buttons start with no caption. The rebinder finds them by side first and action
            // second.
            rebinder.Buttons[std::size_t(s)][std::size_t(a)] = &MakeButton(scene, page, "", {columns[s], y}, {320, 70}, false, {0.5f, 1});
        }
    }
    // Ends 400 units short of the right edge, which leaves a gap of 30 before the 300 wide
    // defaults button centred at -220.
    rebinder.Status = &Label(scene, page, "", TextSize::Caption, Muted, TextAnchor::MiddleLeft, {0, 1}, {1, 1}, {70, Row(4) - 30},
                             {-400, Row(4) + 30});
    rebinder.DefaultsButton = &MakeButton(scene, page, "Default keys", {-220, Row(4)}, {300, 70}, false, {1, 1});
}

}  // namespace

Assets::Scripts::SettingsManager& BuildSettingsPanel(runtime::Scene& scene, runtime::Object& parent) {
    runtime::Object& panel = Panel(scene, parent, {1500, 900}, "Settings");
    // The manager is added before any control exists; its slider, text and toggle fields are
    // filled in by the page builders below.
    auto& manager = panel.AddComponent<Assets::Scripts::SettingsManager>();
    const Pages pages{&Page(scene, panel, "MatchPage"), &Page(scene, panel, "SoundScreenPage"), &Page(scene, panel, "KeysPage")};
    MatchPage(scene, *pages.Match, manager);
    SoundScreenPage(scene, *pages.SoundScreen, manager, pages.SoundScreen->AddComponent<Assets::Scripts::PreferencesPanel>());
    KeysPage(scene, *pages.Keys, pages.Keys->AddComponent<Assets::Scripts::KeyRebinder>());
    Tabs(scene, panel, pages);
    Label(scene, panel, "Changes are saved at once; new keys apply from the next round.", TextSize::Small, Muted, TextAnchor::MiddleCenter,
          {0, 0}, {1, 0}, {0, 150}, {0, 200});
    return manager;
}

}  // namespace Scenes
