// ServicesBootstrap: starts the app-services SDK when it first runs. It asks the SDK to check and fix
// its dependencies and, on the main thread, keeps the SDK's default app instance when they are all
// available; otherwise it logs the status and the game goes on without it.
#pragma once

#include <optional>

#include "platform/scene/Registry.hpp"
#include "platform/services/ReviewService.hpp"

namespace jw {

class ServicesBootstrap : public Component {
  public:
    static constexpr const char* kTypeName = "ServicesBootstrap";
    static void Describe(TypeBuilder<ServicesBootstrap>& t);

    std::optional<AppInstance> app;

    void OnFirstRun() override;

  private:
    void OnDependencies(DependencyStatus status);
};

}  // namespace jw
