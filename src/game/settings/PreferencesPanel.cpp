/*
 * Connects four controls to the stored sound and display preferences. A change made by the player
 * goes from the control to the store and, for the display rows, on to the window if there is one.
 * UpdateUI carries values the other way, using setters that do not notify, so that showing a value
 * never stores or applies it.
 */
#include "game/settings/PreferencesPanel.h"

#include "game/settings/Preferences.h"
#include "game/settings/SettingsManager.h"
#include "runtime/app/Application.h"
#include "runtime/render/Window.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace Assets::Scripts {

namespace {

// The game's window; none in a headless run, where the display rows only store.
runtime::render::Window* GameWindow() { return runtime::Application::Instance().GetWindow(); }

}  // namespace

std::string PreferencesPanel::SizeText(int width, int height) { return fmt::format("{} \u00d7 {}", width, height); }

void PreferencesPanel::Start() {
    if (EffectsSlider) EffectsSlider->OnValueChanged.Add([this](float v) { OnEffectsChanged(v); });
    if (FullscreenToggle) FullscreenToggle->OnValueChanged.Add([this](bool on) { OnFullscreenChanged(on); });
    if (WindowSizeSlider) WindowSizeSlider->OnValueChanged.Add([this](float v) { OnWindowSizeChanged(v); });
    if (VSyncToggle) VSyncToggle->OnValueChanged.Add([this](bool on) { OnVSyncChanged(on); });
    // Until this is set OnEnable leaves the controls alone; the first refresh is the one below,
    // after the handlers are attached.
    _started = true;
    UpdateUI();
}

void PreferencesPanel::OnEnable() {
    if (_started) UpdateUI();
}

void PreferencesPanel::UpdateUI() {
    const float volume = SoundPreferences::EffectsVolume();
    if (EffectsSlider) EffectsSlider->SetValueWithoutNotify(volume);
    if (EffectsDisplay) EffectsDisplay->SetText(SettingsManager::VolumeText(volume));
    const DisplayPreferences display = DisplayPreferences::Read();
    if (FullscreenToggle) FullscreenToggle->SetIsOnWithoutNotify(display.Fullscreen);
    // The slider can only stand on an offered size, while the text gives the stored one. A stored
    // 1440 by 900 puts the slider at index 4, and a notifying setter would overwrite it with 1600
    // by 900.
    if (WindowSizeSlider) WindowSizeSlider->SetValueWithoutNotify(float(DisplayPreferences::NearestOffered(display.Window)));
    if (WindowSizeDisplay) WindowSizeDisplay->SetText(SizeText(display.Window.Width, display.Window.Height));
    if (VSyncToggle) VSyncToggle->SetIsOnWithoutNotify(display.VSync);
}

void PreferencesPanel::OnEffectsChanged(float volume) {
    SoundPreferences::SetEffectsVolume(volume);
    if (EffectsDisplay) EffectsDisplay->SetText(SettingsManager::VolumeText(volume));
}

void PreferencesPanel::OnFullscreenChanged(bool on) {
    // Read afresh rather than remembered, so that saving the whole record keeps the other fields
    // as they now stand in the store.
    DisplayPreferences display = DisplayPreferences::Read();
    display.Fullscreen = on;
    display.Save();
    if (auto* window = GameWindow()) window->SetFullscreen(on);
}

void PreferencesPanel::OnWindowSizeChanged(float index) {
    const auto sizes = DisplayPreferences::OfferedSizes();
    // Rounds to the nearest index, then keeps it inside the table: 2.6 becomes 3, and 9 becomes 6,
    // the last of the seven sizes.
    const auto i = static_cast<std::size_t>(std::clamp(std::lround(index), 0L, long(sizes.size()) - 1));
    DisplayPreferences display = DisplayPreferences::Read();
    display.Window = sizes[i];
    display.Save();
    if (WindowSizeDisplay) WindowSizeDisplay->SetText(SizeText(display.Window.Width, display.Window.Height));
    // Sent whether or not fullscreen is on, since this is the size for windowed mode.
    if (auto* window = GameWindow()) window->SetWindowedSize(display.Window.Width, display.Window.Height);
}

void PreferencesPanel::OnVSyncChanged(bool on) {
    DisplayPreferences display = DisplayPreferences::Read();
    display.VSync = on;
    display.Save();
    if (auto* window = GameWindow()) window->SetVSync(on);
}

}  // namespace Assets::Scripts
