#pragma once
// The game's own consent dialog, shown with the first advert while no consent is recorded. The
// answer is stored ("backupConsentUsed" 1, "backupAccepted" 1 or 0) and used from the next
// set-up of the advertising service on.
#include "runtime/core/Component.h"

#include <string>

namespace runtime::ui {
class Image;
class Text;
}  // namespace runtime::ui

class GDPR : public runtime::Component {
public:
    runtime::Ref<runtime::ui::Image> mainPanel;  ///< the question
    runtime::Ref<runtime::ui::Image> yesPanel;   ///< shown after a yes
    runtime::Ref<runtime::ui::Image> noPanel;    ///< shown after a no
    runtime::Ref<runtime::ui::Text> mainText;    ///< the explanation
    /// The advertising partner's privacy policy; empty when none is set.
    std::string PrivacyPolicyUrl;

    static constexpr const char* GameName = "Ringside";
    static constexpr const char* MainString =
        " personalises the adverts it shows through its advertising partner. The partner and its "
        "own partners may collect and process personal data such as device identifiers, your "
        "location and other demographic and interest data to tailor adverts to you. If you agree, "
        "you will see adverts that they judge more relevant to you.";
    /// Stored string setting with the privacy policy's address.
    static constexpr const char* PrivacyPolicySetting = "privacyPolicyUrl";

    void onYesClick();
    void onNoClick();
    void onPLClick();
    void onCloseClick();

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Answer(bool accepted);
};
