/*
 * Owns one advertising and one consent provider and publishes itself through a static pointer
 * while it lives.
 */
#include "runtime/device/AdServices.h"

#include "runtime/device/DesktopAdProvider.h"
#include "runtime/device/DesktopConsentProvider.h"

#include <stdexcept>

namespace runtime::device {

AdServices* AdServices::s_instance = nullptr;

AdServices::AdServices()
    : _ads(std::make_unique<DesktopAdProvider>()), _consents(std::make_unique<DesktopConsentProvider>()) {
    s_instance = this;
}

AdServices::~AdServices() {
    // A later instance may have taken over the pointer, so only its current holder clears it.
    if (s_instance == this) s_instance = nullptr;
}

AdServices& AdServices::Instance() {
    if (!s_instance) throw std::logic_error("no AdServices exist");
    return *s_instance;
}

void AdServices::UseAds(std::unique_ptr<AdProvider> provider) {
    if (!provider) throw std::invalid_argument("AdServices: an advertising provider is required");
    // The former provider is destroyed here, so references obtained earlier from Ads() must not be
    // used afterwards.
    _ads = std::move(provider);
}

void AdServices::UseConsents(std::unique_ptr<ConsentProvider> provider) {
    if (!provider) throw std::invalid_argument("AdServices: a consent provider is required");
    _consents = std::move(provider);
}

}  // namespace runtime::device
