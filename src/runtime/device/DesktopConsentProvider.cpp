/*
 * Answers both consent requests synchronously, so a callback has already run when the call that
 * triggers it returns.
 */
#include "runtime/device/DesktopConsentProvider.h"

namespace runtime::device {

namespace {

class DesktopConsentForm final : public ConsentForm {
public:
    explicit DesktopConsentForm(ConsentFormListener listener) : _listener(std::move(listener)) {}
    void Load() override {
        // The handler runs inside this member call, so it must keep the form alive until it
        // returns.
        if (_listener.OnConsentFormError) _listener.OnConsentFormError(DesktopConsentProvider::NoFormError);
    }
    bool IsLoaded() const override { return false; }
    void ShowAsDialog() override {}

private:
    ConsentFormListener _listener;
};

}  // namespace

void DesktopConsentProvider::RequestConsentInfoUpdate(const std::string&, ConsentInfoUpdateListener listener) {
    // An unknown status is delivered as a successful update, not through the failure callback.
    if (listener.OnConsentInfoUpdated) listener.OnConsentInfoUpdated(Consent{});
}

std::unique_ptr<ConsentForm> DesktopConsentProvider::BuildForm(ConsentFormListener listener) {
    return std::make_unique<DesktopConsentForm>(std::move(listener));
}

}  // namespace runtime::device
