#include "progress/GameplayUi.hpp"

#include "core/WasherGun.hpp"

namespace jw {

namespace {

Ref<GameplayUi> gInstance;

}  // namespace

void GameplayUi::Describe(TypeBuilder<GameplayUi>& t) {
    t.Field("pnlShowAd", &GameplayUi::pnlShowAd).Required();
    t.Field("objectPercentgeToBeCleanedText", &GameplayUi::objectPercentgeToBeCleanedText);
    t.Field("dirtCleaned_Fill", &GameplayUi::dirtCleaned_Fill);
    t.Operation("DirtPercentageProgress", &GameplayUi::DirtPercentageProgress);
    t.Operation("ShowAdWaitTimer", &GameplayUi::ShowAdWaitTimer);
}

GameplayUi* GameplayUi::Instance() {
    return gInstance.Get();
}

void GameplayUi::Instance(GameplayUi* instance) {
    gInstance = instance;
}

void GameplayUi::OnCreate() {
    Instance(this);
}

void GameplayUi::OnFirstRun() {
    WasherGun::totalObjectPercentgeHasBeenCleanedTextValue = 0;
    WasherGun::newPercentageHasBeenCleaned = 0;
}

void GameplayUi::OnFrame() {
    DirtPercentageProgress();
}

void GameplayUi::DirtPercentageProgress() {
    if (Image* bar = missing_.Need(dirtCleaned_Fill, "dirtCleaned_Fill"))
        bar->fillAmount = WasherGun::newPercentageHasBeenCleaned / 100.0f;
}

void GameplayUi::ShowAdWaitTimer() {
    if (SceneObject* panel = missing_.Need(pnlShowAd, "pnlShowAd")) panel->SetActive(true);
}

}  // namespace jw
