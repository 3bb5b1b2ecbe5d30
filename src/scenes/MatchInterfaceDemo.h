#pragma once
// "MatchEndDemo": the match scene in which the left fighter drops as the round starts, so the
// result and the end-of-round menu can be looked at (and captured) without playing a round.
#include "runtime/core/Scene.h"

namespace Scenes {

void BuildMatchEndDemo(runtime::Scene& scene);
/// "AdvertDemo": the same with enough time counted that the end screen brings an advert.
void BuildAdvertDemo(runtime::Scene& scene);

}  // namespace Scenes
