#pragma once
// Carries a replay read from a file across the load of the match scene and opens it there in
// playback on the replay screen as soon as the scene's replay manager and match controller
// are up; then removes itself.
#include "game/replay/Replay.h"
#include "runtime/core/Component.h"

#include <functional>
#include <string>

namespace Assets::Scripts {

class ReplayOpener : public runtime::Component {
public:
    using RefusedDelegate = std::function<void(const std::string& reason)>;
    /// A persistent object holding `replay` until a replay manager takes it. A replay the scene
    /// cannot show is logged and handed, with the reason, to `onRefused`.
    static ReplayOpener& Create(Replay replay, RefusedDelegate onRefused = {});
    /// Opens `replay` in the scene's replay manager at once and shows it on the replay screen, as
    /// from an end screen; the match controller must be up. Throws ReplayFileError, changing
    /// nothing, when the match lacks the fighters it shows.
    static void Show(Replay replay);

protected:
    void Update() override;

private:
    Replay _replay;
    RefusedDelegate _onRefused;
};

}  // namespace Assets::Scripts
