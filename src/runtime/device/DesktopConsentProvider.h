#pragma once
// The desktop's consent service. It keeps no record of its own (every update reports an unknown
// consent) and has no form to load, so the game's own consent dialog is the form the player
// sees: the form's load fails and the game asks with its backup dialog.
#include "runtime/device/ConsentProvider.h"

namespace runtime::device {

class DesktopConsentProvider final : public ConsentProvider {
public:
    void RequestConsentInfoUpdate(const std::string& appKey, ConsentInfoUpdateListener listener) override;
    std::unique_ptr<ConsentForm> BuildForm(ConsentFormListener listener) override;

    static constexpr const char* NoFormError = "no consent form on the desktop; the game asks the player itself";
};

}  // namespace runtime::device
