// GDPRScript: the user-consent flow. When it first runs it updates the consent information (not under
// the age of consent, debug geography the European Economic Area, this device's test id from the
// "consent.testDeviceId" setting); while consent is required it loads and shows the form, and loads it
// again after each dismissal. Errors are logged and end the flow. It runs beside the advertising
// start-up: neither waits for the other.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/scene/Registry.hpp"
#include "platform/services/ConsentSdk.hpp"

namespace jw {

class GDPRScript : public Component {
  public:
    static constexpr const char* kTypeName = "GDPRScript";
    static void Describe(TypeBuilder<GDPRScript>& t);

    std::shared_ptr<ConsentForm> _consentForm;

    void resetGDPRConsentMessage();
    std::string printDebugInfo();

    void OnFirstRun() override;

  private:
    void OnConsentInfoUpdated(std::optional<ConsentError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error);
    void OnShowForm(std::optional<ConsentError> error);
    // A service callback that runs `step` on the main thread while this component lives.
    ConsentDone OnMainThread(void (GDPRScript::*step)(std::optional<ConsentError>));
};

}  // namespace jw
