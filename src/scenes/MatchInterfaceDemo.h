#pragma once
// Match scenes set up to be looked at (and captured) without playing a round:
// "MatchEndDemo", in which the left fighter drops as the round starts, for the result and the
// end-of-round menu; "MatchSettingsDemo", paused at once with the settings panel open.
#include "runtime/core/Scene.h"

namespace Scenes {

void BuildMatchEndDemo(runtime::Scene& scene);
void BuildMatchSettingsDemo(runtime::Scene& scene);
/// "AdvertDemo": the same with enough time counted that the end screen brings an advert.
void BuildAdvertDemo(runtime::Scene& scene);

}  // namespace Scenes
