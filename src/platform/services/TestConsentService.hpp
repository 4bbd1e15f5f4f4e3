// TestConsentService: the desktop user-consent service. The device's geography is a setting
// ("consent.geography": "EEA", "other", or "" to follow the request's debug geography when the request
// lists this device's test id, "consent.testDeviceId"); the answer is kept in consent.json in the data
// directory, apart from the game's progress, so it holds across runs until reset. The form is a
// dialog with consent / do not consent / manage options, drawn on its own overlay canvas. Results
// are delivered on the service's worker thread.
#pragma once

#include <filesystem>
#include <mutex>
#include <string>

#include "platform/base/Handle.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/services/ConsentSdk.hpp"
#include "platform/services/ServiceWorker.hpp"

namespace jw {

class TestConsentService final : public ConsentSdk {
  public:
    // What the player can press on the form.
    enum class Answer { Consent, DoNotConsent, ManageOptions, TogglePersonalised, SaveChoices };

    TestConsentService(std::filesystem::path file, std::string geography, std::string deviceId);

    void Update(const ConsentRequest& request, ConsentDone done) override;
    ConsentStatus Status() const override;
    bool IsFormAvailable() const override;
    bool CanRequestAds() const override;
    PrivacyOptionsStatus PrivacyOptions() const override;
    void LoadForm(FormLoaded done) override;
    void Reset() override;

    // ---- The form (main thread) ----
    bool FormShowing() const;
    // Presses a choice on the showing form, as the player would; an error when it cannot be pressed.
    std::string Press(Answer answer);
    // The stored choice: "consent", "doNotConsent", "personalised", "notPersonalised", or "".
    std::string Choice() const;
    const std::string& Geography() const { return geography_; }
    void ShowForm(ConsentDone dismissed);
    bool WaitIdle(std::chrono::milliseconds limit) { return worker_.WaitIdle(limit); }

  private:
    void ReadFile();
    void WriteFile() const;
    void BuildDialog();
    void Record(const std::string& choice);
    void ShowPage(bool manage);

    std::filesystem::path file_;
    std::string geography_;  // "EEA", "other" or ""
    std::string deviceId_;
    mutable std::mutex mutex_;
    bool updated_ = false;
    bool inEea_ = false;
    std::string choice_;
    bool personalised_ = false;
    ConsentDone dismissed_;
    Ref<SceneObject> dialog_;
    ServiceWorker worker_;
};

}  // namespace jw
