#include "services/AdsManager.hpp"

#include "platform/scene/Engine.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"

namespace jw {

namespace {
Ref<AdsManager> gInstance;
}  // namespace

bool AdsManager::isInitialized = false;

void AdsManager::Describe(TypeBuilder<AdsManager>& t) {
    t.Operation("ShowBanner", &AdsManager::ShowBanner);
    t.Operation("HideBanner", &AdsManager::HideBanner);
    t.Operation("ShowBannerRectangle", &AdsManager::ShowBannerRectangle);
    t.Operation("HideBannerRectangle", &AdsManager::HideBannerRectangle);
    t.Operation("ShowInterstitial", &AdsManager::ShowInterstitial);
    t.Operation("ShowAppOpenAd", &AdsManager::ShowAppOpenAd);
    t.Operation("ShowRewarded", &AdsManager::ShowRewarded);
}

AdsManager* AdsManager::Instance() {
    if (AdsManager* live = gInstance.Get()) return live;
    Scene* scene = Engine::Main().CurrentScene();
    if (!scene) return nullptr;
    SceneObject* object = scene->CreateObject("AdsManager");
    object->SurviveLoads();
    gInstance = object->AddComponent<AdsManager>();
    return gInstance.Get();
}

void AdsManager::InitializeAds() {
    isInitialized = true;
}
void AdsManager::ShowBanner() {}
void AdsManager::HideBanner() {}
void AdsManager::DestroyBannerTop() {}
void AdsManager::ShowBannerRectangle() {}
void AdsManager::HideBannerRectangle() {}
void AdsManager::DestroyRectangle() {}
void AdsManager::HideAllAds() {
    HideBanner();
    HideBannerRectangle();
}
void AdsManager::ShowInterstitial() {}
void AdsManager::DestroyInterstitial() {}
void AdsManager::ShowAppOpenAd() {}
bool AdsManager::IsOpenAppAdAvailable() const {
    return false;
}
void AdsManager::OpenAdInspector() {}
bool AdsManager::RewardIsAvailable() const {
    return false;
}
void AdsManager::ShowRewarded(int) {}

}  // namespace jw
