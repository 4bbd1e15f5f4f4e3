/*
 * Runs the consent form as a chain of callbacks: the first run asks for an update, a good update
 * leads to a form load, the load to showing the form, and its dismissal back to another load. The
 * loop ends when a loaded form finds consent no longer required, or at the first error. Each
 * answer from the service passes through the main thread queue before it touches the component.
 */
#include "services/GDPRScript.hpp"

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/MainThreadQueue.hpp"

namespace jw {

void GDPRScript::Describe(TypeBuilder<GDPRScript>& t) {
    t.Operation("resetGDPRConsentMessage", &GDPRScript::resetGDPRConsentMessage);
    t.Operation("printDebugInfo", &GDPRScript::printDebugInfo);
}

// The component can be gone by the time the queued step runs, so the Ref is resolved there and a
// null result drops the step.
ConsentDone GDPRScript::OnMainThread(void (GDPRScript::*step)(std::optional<ConsentError>)) {
    return [self = Ref<GDPRScript>(this), step](std::optional<ConsentError> error) {
        MainThreadQueue::Main().Post([self, step, error] {
            if (GDPRScript* live = self.Get()) (live->*step)(error);
        });
    };
}

void GDPRScript::OnFirstRun() {
    ConsentRequest request;
    request.underAgeOfConsent = false;
    request.debugGeography = DebugGeography::EEA;
    request.testDeviceHashedIds = {Settings::Main().GetString("consent.testDeviceId")};
    ConsentSdk::Current().Update(request, OnMainThread(&GDPRScript::OnConsentInfoUpdated));
}

void GDPRScript::OnConsentInfoUpdated(std::optional<ConsentError> error) {
    if (error) {
        Log::Error(error->message, this);
        return;
    }
    if (ConsentSdk::Current().IsFormAvailable()) LoadConsentForm();
}

// Needs its own callback because the form travels with the error, while OnMainThread() passes on
// an error alone.
void GDPRScript::LoadConsentForm() {
    ConsentSdk::Current().LoadForm(
        [self = Ref<GDPRScript>(this)](std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error) {
            MainThreadQueue::Main().Post([self, form, error] {
                if (GDPRScript* live = self.Get()) live->OnLoadConsentForm(form, error);
            });
        });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<ConsentForm> form, std::optional<ConsentError> error) {
    if (error) {
        Log::Error(error->message, this);
        return;
    }
    _consentForm = std::move(form);
    // If the status is Required, the form shows and its dismissal loads another; once the status
    // differs, that next form is kept in _consentForm but not shown.
    if (ConsentSdk::Current().Status() == ConsentStatus::Required)
        _consentForm->Show(OnMainThread(&GDPRScript::OnShowForm));
}

void GDPRScript::OnShowForm(std::optional<ConsentError> error) {
    if (error) {
        Log::Error(error->message, this);
        return;
    }
    LoadConsentForm();  // shown again only while consent is still required
}

// Resets the service only: _consentForm stays as it is and no new update starts here.
void GDPRScript::resetGDPRConsentMessage() {
    ConsentSdk::Current().Reset();
}

std::string GDPRScript::printDebugInfo() {
    const ConsentSdk& sdk = ConsentSdk::Current();
    auto yes = [](bool b) { return b ? "True" : "False"; };
    return std::string("consentStatus : ") + ConsentStatusName(sdk.Status()) +
           " , isFormAvailable : " + yes(sdk.IsFormAvailable()) +
           " , canshowAds : " + yes(sdk.CanRequestAds()) +
           " , privacyStatus : " + PrivacyOptionsStatusName(sdk.PrivacyOptions());
}

}  // namespace jw
