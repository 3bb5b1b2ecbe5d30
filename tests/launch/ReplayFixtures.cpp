/*
 * Builds the replay in memory, frame by frame: both actors are added to each frame, and the punch
 * to frame 49, counting from 0.
 */
#include "launch/ReplayFixtures.h"

namespace launchtest {

Assets::Scripts::Replay StandingSecondWithAPunch(int fighter) {
    Assets::Scripts::Replay replay;
    for (int frame = 0; frame < 100; ++frame) {
        replay.AddFrame(1);
        replay.AddActor(0, 100);
        replay.AddActor(fighter, 100);
        if (frame == 49) replay.AddSound(Assets::Scripts::SoundEvent("Punch", false, true, 1, 1));
    }
    return replay;
}

}  // namespace launchtest
