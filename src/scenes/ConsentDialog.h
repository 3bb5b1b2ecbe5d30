#pragma once
// The game's backup consent dialog over the match: the question, then a thank-you or an
// acknowledgement, each with a close button.
#include "runtime/core/Scene.h"

namespace Scenes {

/// The dialog, inactive, on its own screen canvas above the adverts.
runtime::Object& BuildConsentDialog(runtime::Scene& scene);

}  // namespace Scenes
