/*
 * Chooses at start between asking for privacy consent and loading the main menu. Both OnFirstRun
 * and AcceptPrivacy end in StartLoading, so the load has a single way in.
 */
#include "menus/Splash.hpp"

#include "menus/Loading.hpp"
#include "menus/OutboundLinks.hpp"
#include "platform/prefs/PreferencesStore.hpp"
#include "progress/ProgressKeys.hpp"

namespace jw {

namespace {

constexpr const char* kPrivacyKey = keys::kPrivacy;

void Show(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

void Splash::Describe(TypeBuilder<Splash>& t) {
    t.Field("pnlPrivacy", &Splash::pnlPrivacy).Required();
    t.Field("pnlLoading", &Splash::pnlLoading).Required();
    t.Operation("AcceptPrivacy", &Splash::AcceptPrivacy);
    t.Operation("ReadPrivacy", &Splash::ReadPrivacy);
}

void Splash::StartLoading() {
    Show(pnlLoading, true);
    Loading::BuildIndex(Loading::kMainMenuIndex);
}

void Splash::OnFirstRun() {
    // Only the key's presence counts, not its value.
    if (!PreferencesStore::Current().HasKey(kPrivacyKey)) {
        Show(pnlLoading, false);
        Show(pnlPrivacy, true);
        return;
    }
    StartLoading();
}

void Splash::AcceptPrivacy() {
    // The consent is recorded before loading begins, so the next start finds the key and skips the
    // panel.
    PreferencesStore::Current().SetInt(kPrivacyKey, 1);
    Show(pnlPrivacy, false);
    StartLoading();
}

// Stores nothing and leaves the panel up, so the player must still accept.
void Splash::ReadPrivacy() {
    OutboundLinks::Open(OutboundLinks::PrivacyPolicy());
}

}  // namespace jw
