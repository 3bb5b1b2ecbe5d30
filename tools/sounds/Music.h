#pragma once
// The two music loops. Each is a whole number of bars and wraps its decays to its start, so it
// loops without a seam.
#include "sounds/Synth.h"

namespace synth {

Signal MenuMusic();  ///< calm: pads, a plucked arpeggio, soft kick; 96 BPM, 4 bars
Signal GameMusic();  ///< driving: drums, pulsing bass and chord stabs; 128 BPM, 8 bars

}  // namespace synth
