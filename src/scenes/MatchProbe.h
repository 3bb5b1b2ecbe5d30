#pragma once
// Watches a match for the headless harness: why each fighter failed, which sounds played, how
// many splashes there were, how far each fighter's hips went toward its opponent and the hardest
// pull any of its joints took while it stood.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"

#include <map>
#include <string>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class MatchProbe : public runtime::Component {
public:
    /// Why a fighter failed, as it recorded it (see FallCauseName); empty while it stands.
    std::map<const Assets::Scripts::Wrestler*, std::string> Causes;
    std::map<std::string, int> Sounds;
    int Splashes = 0;

    struct JointPeak {
        float Force = 0;       ///< N
        std::string Part = {};  ///< whose joint took it
    };
    /// The hardest pull on each fighter's joints while it had not failed.
    std::map<const Assets::Scripts::Wrestler*, JointPeak> JointPeaks;
    std::map<const Assets::Scripts::Wrestler*, runtime::Vector3> HipsStart;  ///< m

    bool AnyFailed() const;
    /// One JSON object with the fields of the headless report.
    std::string Report(unsigned seed, double seconds) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SampleJoints();

    runtime::EventHandle _onSound = 0, _onSplash = 0, _onStep = 0;
};

}  // namespace Scenes
