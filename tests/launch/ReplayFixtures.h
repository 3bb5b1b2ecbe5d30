#pragma once
// Small replays made by hand, for the tests that render them.
#include "game/replay/Replay.h"

namespace launchtest {

/// A second of fighter 0 and `fighter` standing (their poses left as the match made them), 100
/// frames on time, with a punch sounding after frame 49.
Assets::Scripts::Replay StandingSecondWithAPunch(int fighter = 1);

}  // namespace launchtest
