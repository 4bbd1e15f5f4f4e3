/*
 * Gives access to the review service and the app services through two separate borrowed pointers,
 * with static fallbacks for null, and turns their status enums into text. The fallbacks drop the
 * callbacks of review requests and dependency checks, but a continuation still goes to the main
 * thread's queue, since that needs no outside service.
 */
#include "platform/services/ReviewService.hpp"

#include "platform/scene/MainThreadQueue.hpp"

namespace jw {

namespace {

class InertReview final : public ReviewService {
  public:
    void RequestReviewFlow(Requested) override {}
    void LaunchReviewFlow(const ReviewInfo&, Launched) override {}
};

class InertAppServices final : public AppServicesSdk {
  public:
    void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
    void ContinueOnMainThread(std::function<void()> step) override {
        MainThreadQueue::Main().Post(std::move(step));
    }
    // An instance with three empty strings, so callers can read its fields without a check.
    AppInstance DefaultApp() const override { return {}; }
};

InertReview gInertReview;
InertAppServices gInertAppServices;
ReviewService* gReview = nullptr;
AppServicesSdk* gAppServices = nullptr;

}  // namespace

const char* ReviewErrorCodeName(ReviewErrorCode code) {
    switch (code) {
        case ReviewErrorCode::NoError:
            return "NoError";
        case ReviewErrorCode::ServiceUnavailable:
            return "ServiceUnavailable";
        case ReviewErrorCode::InvalidRequest:
            return "InvalidRequest";
        case ReviewErrorCode::InternalError:
            return "InternalError";
    }
    // Reached just for a number outside the enum. With no default in the switch, compilers can
    // warn when a new enumerator lacks a case.
    return "?";
}

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::UpdateRequired:
            return "UpdateRequired";
        case DependencyStatus::Invalid:
            return "Invalid";
    }
    return "?";
}

ReviewService& ReviewService::Current() {
    return gReview != nullptr ? *gReview : gInertReview;
}

void ReviewService::SetCurrent(ReviewService* service) {
    gReview = service;
}

AppServicesSdk& AppServicesSdk::Current() {
    return gAppServices != nullptr ? *gAppServices : gInertAppServices;
}

void AppServicesSdk::SetCurrent(AppServicesSdk* sdk) {
    gAppServices = sdk;
}

}  // namespace jw
