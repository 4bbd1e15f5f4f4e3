// ConsentSdk: the user-consent service. The game updates the consent information with a request,
// learns whether consent is required and whether a form is available, loads a form and shows it, and
// can reset what was stored. Callbacks may arrive on any thread; receivers hand them to the main
// thread. With none installed, Current() answers an inert service whose operations never call back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace jw {

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };
enum class PrivacyOptionsStatus { Unknown, NotRequired, Required };
// Where the service should pretend the device is, for listed test devices.
enum class DebugGeography { Disabled, EEA, Other };

const char* ConsentStatusName(ConsentStatus status);
const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status);

struct ConsentRequest {
    bool underAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentError {
    std::string message;
};
using ConsentDone = std::function<void(std::optional<ConsentError>)>;

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    // `dismissed` runs once the user has answered (or the form could not be shown).
    virtual void Show(ConsentDone dismissed) = 0;
};

class ConsentSdk {
  public:
    using FormLoaded = std::function<void(std::shared_ptr<ConsentForm>, std::optional<ConsentError>)>;

    virtual ~ConsentSdk() = default;
    virtual void Update(const ConsentRequest& request, ConsentDone done) = 0;
    virtual ConsentStatus Status() const = 0;
    virtual bool IsFormAvailable() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual PrivacyOptionsStatus PrivacyOptions() const = 0;
    virtual void LoadForm(FormLoaded done) = 0;
    virtual void Reset() = 0;

    static ConsentSdk& Current();
    static void SetCurrent(ConsentSdk* sdk);  // not owned; null: the inert service
};

}  // namespace jw
