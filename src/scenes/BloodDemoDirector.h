#pragma once
// Stages the blood demo: once the match clock runs, tears off one fighter's forearm, throws a
// few splashes onto the mat, then stops game time so that the picture holds still whatever
// the frame rate was.
#include "runtime/core/Component.h"
#include "runtime/core/Routine.h"

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class BloodDemoDirector : public runtime::Component {
public:
    Assets::Scripts::Wrestler* Bleeder = nullptr;  ///< loses a forearm
    Assets::Scripts::Wrestler* Target = nullptr;   ///< takes the splashes
    float HoldAfter = 2.6f;                        ///< game time from the cut to the freeze, s

protected:
    void Start() override;

private:
    runtime::Routine Stage();
};

}  // namespace Scenes
