#include "services/ServicesBootstrap.hpp"

#include "platform/log/Log.hpp"

namespace jw {

void ServicesBootstrap::Describe(TypeBuilder<ServicesBootstrap>&) {}

void ServicesBootstrap::OnFirstRun() {
    AppServicesSdk::Current().CheckAndFixDependencies(
        [self = Ref<ServicesBootstrap>(this)](DependencyStatus status) {
            AppServicesSdk::Current().ContinueOnMainThread([self, status] {
                if (ServicesBootstrap* live = self.Get()) live->OnDependencies(status);
            });
        });
}

void ServicesBootstrap::OnDependencies(DependencyStatus status) {
    if (status == DependencyStatus::Available) {
        app = AppServicesSdk::Current().DefaultApp();
        return;
    }
    Log::Error(
        std::string("Could not resolve all app-services dependencies: ") + DependencyStatusName(status),
        this);
}

}  // namespace jw
