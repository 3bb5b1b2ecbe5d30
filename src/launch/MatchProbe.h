#pragma once
// Watches a match for the headless harness: why and when each fighter failed, which sounds
// played, how many splashes there were, how much health each lost and how much of it to blows
// that splashed, how far each fighter's hips went toward its opponent, the hardest pull any of
// its joints took while it stood, and, when asked, each fighter's track and every blow it took.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"
#include "runtime/core/Math.h"
#include "launch/BlowLedger.h"
#include "launch/FighterTrack.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Assets::Scripts {
class Wrestler;
class WrestlerHealth;
class WrestlerLocomotion;
}  // namespace Assets::Scripts

namespace Scenes {

class MatchProbe : public runtime::Component {
public:
    using Wrestler = Assets::Scripts::Wrestler;

    /// When above 0, each fighter's track is sampled this often, s; set before the probe starts.
    float TrackInterval = 0;
    /// Whether each fighter's report lists the blows it took; set before the probe starts.
    bool ListBlows = false;

    std::map<std::string, int> Sounds;
    int Splashes = 0;

    struct Fall {
        float Time = 0;        ///< s of physics time after the probe started
        float HipsHeight = 0;  ///< world height of the hips then, m
    };
    struct JointPeak {
        float Force = 0;       ///< N
        std::string Part = {};  ///< whose joint took it
    };
    struct Watch {
        runtime::Vector3 HipsStart{0, 0, 0};  ///< m
        JointPeak Peak;         ///< the hardest pull on its joints while it had not failed
        std::optional<Fall> Fell;
        float Health = 100;     ///< last announced
        float HealthLost = 0;   ///< to blows and knocks while it stood
        float HealthLostToSplashingBlows = 0;  ///< the part of it taken by blows that splashed
        int SplashingBlowsTaken = 0;
        std::optional<FighterTrack> Track;
    };
    std::map<const Wrestler*, Watch> Fighters;

    bool AnyFailed() const;
    /// One JSON object with the fields of the headless report.
    std::string Report(unsigned seed, double seconds) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Observe(Wrestler& w);
    void OnHealth(const Wrestler& w, float value);
    void OnSplash();
    void OnStep(float timeStep);
    void BeforeStep();

    struct Loss {
        const Wrestler* Fighter = nullptr;
        float Amount = 0;
    };
    Loss _lastLoss;  // the blow whose handler is still running, if a splash follows it
    float _time = 0;
    std::optional<BlowLedger> _blows;
    runtime::EventHandle _onSound = 0, _onSplash = 0, _onStep = 0, _beforeStep = 0;
    std::vector<std::pair<runtime::Ref<Assets::Scripts::WrestlerLocomotion>, runtime::EventHandle>> _onFell;
    std::vector<std::pair<runtime::Ref<Assets::Scripts::WrestlerHealth>, runtime::EventHandle>> _onHealth;
};

}  // namespace Scenes
