#pragma once
// Watches a match for the headless harness: why each fighter failed, which sounds played and
// how many splashes there were.
#include "runtime/core/Component.h"
#include "runtime/core/Event.h"

#include <map>
#include <string>

namespace Assets::Scripts {
class Wrestler;
}

namespace Scenes {

class MatchProbe : public runtime::Component {
public:
    /// Why a fighter failed: "health", "head", "ringout" or "fell"; empty while it stands.
    std::map<const Assets::Scripts::Wrestler*, std::string> Causes;
    std::map<std::string, int> Sounds;
    int Splashes = 0;

    bool AnyFailed() const;
    /// One JSON object with the fields of the headless report.
    std::string Report(unsigned seed, double seconds) const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    runtime::EventHandle _onSound = 0, _onSplash = 0;
};

}  // namespace Scenes
