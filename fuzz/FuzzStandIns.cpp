// The stored state of the desktop stand-ins for the outside services (reminders, consent, permission):
// the input is the file each one reads when it starts. A file they refuse is kept aside by them, so
// each run writes it afresh.
#include "FuzzSupport.hpp"
#include "platform/services/TestConsentService.hpp"
#include "platform/services/TestNotificationService.hpp"
#include "platform/services/TestPermissionService.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    jw::fuzz::InitEngineOnce();
    {
        jw::TestNotificationService reminders(jw::fuzz::WriteScratch("reminders.json", data, size));
        (void)reminders.Listing();
    }
    { jw::TestConsentService consent(jw::fuzz::WriteScratch("consent.json", data, size), "EEA", "device"); }
    { jw::TestPermissionService permission(jw::fuzz::WriteScratch("permission.json", data, size), 33, ""); }
    return 0;
}
