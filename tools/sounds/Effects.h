#pragma once
// The game's sound effects, each a short mono signal.
#include "sounds/Synth.h"

namespace synth {

Signal Punch();       ///< a body blow: low thud with a slap on top
Signal GenericHit();  ///< a knock against the ring or the floor
Signal Dismember();   ///< a snap, then wet tearing
Signal Slip();        ///< a rubbery skid and a fall
Signal Select();      ///< a soft tick for pointing at a control

}  // namespace synth
