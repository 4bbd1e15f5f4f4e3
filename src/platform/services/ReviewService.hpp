// ReviewService and AppServicesSdk: the in-app review service (request a review flow, then launch it
// with what the request returned; the service alone decides whether a prompt shows) and the
// app-services SDK (a dependency check that ends with a status, a continuation on the main thread,
// the default app instance). Callbacks may arrive on any thread. With none installed, Current()
// answers inert services whose operations never call back.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace jw {

enum class ReviewErrorCode { NoError, ServiceUnavailable, InvalidRequest, InternalError };
const char* ReviewErrorCodeName(ReviewErrorCode code);

struct ReviewInfo {
    int requestId = 0;
};

class ReviewService {
  public:
    using Requested = std::function<void(ReviewErrorCode, std::optional<ReviewInfo>)>;
    using Launched = std::function<void(ReviewErrorCode)>;

    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(Requested done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info, Launched done) = 0;

    static ReviewService& Current();
    static void SetCurrent(ReviewService* service);  // not owned; null: the inert service
};

enum class DependencyStatus { Available, Missing, Disabled, UpdateRequired, Invalid };
const char* DependencyStatusName(DependencyStatus status);

struct AppInstance {
    std::string name;
    std::string projectId;
    std::string appId;
};

class AppServicesSdk {
  public:
    virtual ~AppServicesSdk() = default;
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Runs `step` on the main thread (after the current frame's routines).
    virtual void ContinueOnMainThread(std::function<void()> step) = 0;
    virtual AppInstance DefaultApp() const = 0;

    static AppServicesSdk& Current();
    static void SetCurrent(AppServicesSdk* sdk);
};

}  // namespace jw
