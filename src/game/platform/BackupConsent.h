#pragma once
// The in-game answer to the advertising consent question, kept so that later launches go
// straight past the consent scene.
#include "runtime/core/Component.h"

#include <string>

namespace Assets::Scripts {

class BackupConsent : public runtime::Component {
public:
    /// Scene loaded once the player has answered.
    std::string NextScene = "InitScene";

    /// Stores the answer ("backupConsentUsed" 1, "backupAccepted" 1 or 0, "result_gdpr" 1) and
    /// moves on to NextScene; later presses do nothing.
    void Answer(bool accepted);

private:
    bool _answered = false;  // a second press must not load again
};

}  // namespace Assets::Scripts
