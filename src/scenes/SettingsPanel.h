#pragma once
// The settings panel, as the menu and the paused match both show it: a titled panel with a
// slider row per number and the blood toggle, driven by a SettingsManager. The caller adds the
// way back.
#include "runtime/core/Scene.h"

namespace Assets::Scripts {
class SettingsManager;
}

namespace Scenes {

/// Builds the panel centred in `parent`; the component sits on the returned panel's object.
Assets::Scripts::SettingsManager& BuildSettingsPanel(runtime::Scene& scene, runtime::Object& parent);

}  // namespace Scenes
