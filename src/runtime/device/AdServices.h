#pragma once
// Which advertising and consent services the game talks to. The application owns one; it
// starts with the desktop providers, and a build or a test swaps in others before the game
// first asks (GameAds reads them each time it is enabled).
#include "runtime/device/AdProvider.h"
#include "runtime/device/ConsentProvider.h"

#include <memory>

namespace runtime::device {

class AdServices {
public:
    AdServices();
    ~AdServices();
    AdServices(const AdServices&) = delete;
    AdServices& operator=(const AdServices&) = delete;

    /// The live services (owned by the application).
    static AdServices& Instance();

    AdProvider& Ads() { return *_ads; }
    ConsentProvider& Consents() { return *_consents; }
    void UseAds(std::unique_ptr<AdProvider> provider);
    void UseConsents(std::unique_ptr<ConsentProvider> provider);

private:
    std::unique_ptr<AdProvider> _ads;
    std::unique_ptr<ConsentProvider> _consents;
    static AdServices* s_instance;
};

}  // namespace runtime::device
