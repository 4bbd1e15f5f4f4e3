/*
 * Holds the installed consent service as a plain pointer and turns its enum values into text.
 * SetCurrent stores the pointer and Current reads it afresh at each call, falling back to a static
 * do-nothing object, so callers need no null check. A reference kept from before a SetCurrent
 * still points at the earlier service.
 */
#include "platform/services/ConsentSdk.hpp"

namespace jw {

namespace {

class InertConsentSdk final : public ConsentSdk {
  public:
    void Update(const ConsentRequest&, ConsentDone) override {}
    ConsentStatus Status() const override { return ConsentStatus::Unknown; }
    bool IsFormAvailable() const override { return false; }
    bool CanRequestAds() const override { return false; }
    PrivacyOptionsStatus PrivacyOptions() const override { return PrivacyOptionsStatus::Unknown; }
    void LoadForm(FormLoaded) override {}
    void Reset() override {}
};

InertConsentSdk gInert;
ConsentSdk* gCurrent = nullptr;

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
        // Takes Unknown and also any number outside the enum, so the result is never null.
        default:
            return "Unknown";
    }
}

const char* PrivacyOptionsStatusName(PrivacyOptionsStatus status) {
    switch (status) {
        case PrivacyOptionsStatus::NotRequired:
            return "NotRequired";
        case PrivacyOptionsStatus::Required:
            return "Required";
        default:
            return "Unknown";
    }
}

ConsentSdk& ConsentSdk::Current() {
    return gCurrent != nullptr ? *gCurrent : gInert;
}

void ConsentSdk::SetCurrent(ConsentSdk* sdk) {
    gCurrent = sdk;
}

}  // namespace jw
