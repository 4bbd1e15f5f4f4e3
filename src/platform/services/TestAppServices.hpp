// TestAppServices: the desktop app-services SDK. The dependency check answers after a short delay on
// the service's thread with the status the setting "appServices.status" names ("Available" unless a
// test says otherwise); the default app instance is built from the "appServices.*" settings.
#pragma once

#include "platform/services/ReviewService.hpp"
#include "platform/services/ServiceWorker.hpp"

namespace jw {

class TestAppServices final : public AppServicesSdk {
  public:
    TestAppServices(DependencyStatus status, AppInstance app) : status_(status), app_(std::move(app)) {}

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    void ContinueOnMainThread(std::function<void()> step) override;
    AppInstance DefaultApp() const override { return app_; }
    DependencyStatus Status() const { return status_; }

    // The status named by a setting's text; nullopt for a name it does not know.
    static std::optional<DependencyStatus> StatusNamed(const std::string& name);

  private:
    DependencyStatus status_;
    AppInstance app_;
    ServiceWorker worker_;
};

}  // namespace jw
