#pragma once
#include "runtime/core/Scene.h"

namespace Scenes {

/// "GDPR": the advertising consent question, answered once.
void BuildGdpr(runtime::Scene& scene);

}  // namespace Scenes
