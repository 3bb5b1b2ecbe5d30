#pragma once
// The consent service as the game sees it: a consent-information update for the app key, and a
// consent form that is loaded and shown as a dialog. Callbacks arrive on the main thread.
#include <functional>
#include <memory>
#include <string>

namespace runtime::device {

enum class ConsentStatus { Unknown, NonPersonalized, PartlyPersonalized, Personalized };

/// The player's consent as the service last reported it.
struct Consent {
    ConsentStatus Status = ConsentStatus::Unknown;
};

struct ConsentInfoUpdateListener {
    std::function<void(const Consent& consent)> OnConsentInfoUpdated = {};
    std::function<void(const std::string& error)> OnFailedToUpdateConsentInfo = {};
};

struct ConsentFormListener {
    std::function<void()> OnConsentFormLoaded = {};
    std::function<void(const std::string& error)> OnConsentFormError = {};
    std::function<void()> OnConsentFormOpened = {};
    std::function<void(const Consent& consent)> OnConsentFormClosed = {};
};

class ConsentForm {
public:
    virtual ~ConsentForm() = default;
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded form; an unloaded form shows nothing.
    virtual void ShowAsDialog() = 0;
};

class ConsentProvider {
public:
    virtual ~ConsentProvider() = default;
    /// Asks what the player has agreed to; `appKey` is a secret and never logged.
    virtual void RequestConsentInfoUpdate(const std::string& appKey, ConsentInfoUpdateListener listener) = 0;
    virtual std::unique_ptr<ConsentForm> BuildForm(ConsentFormListener listener) = 0;
};

}  // namespace runtime::device
