#include "platform/services/AdsSdk.hpp"

namespace jw {

namespace {

// Stands in when no service is installed: views do nothing and loads never answer, so code that uses
// the facade without advertising (most tests) sees no ad and no log line beyond its own.
class InertBannerView final : public AdBannerView {
  public:
    void Load() override {}
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
};

class InertAdsSdk final : public AdsSdk {
  public:
    void Initialize(std::function<void()>) override {}
    std::shared_ptr<AdBannerView> CreateBannerView(const std::string&, AdFormat, AdPlacement) override {
        return std::make_shared<InertBannerView>();
    }
    void LoadFullScreen(AdFormat, const std::string&, LoadCallback) override {}
    void OpenInspector(std::function<void()>) override {}
    void SetMediationConsent(bool consent) override { consent_ = consent; }
    bool MediationConsent() const override { return consent_; }

  private:
    bool consent_ = false;
};

InertAdsSdk gInert;
AdsSdk* gCurrent = nullptr;

}  // namespace

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Rectangle:
            return "rectangle";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

AdsSdk& AdsSdk::Current() {
    return gCurrent != nullptr ? *gCurrent : gInert;
}

void AdsSdk::SetCurrent(AdsSdk* sdk) {
    gCurrent = sdk;
}

}  // namespace jw
