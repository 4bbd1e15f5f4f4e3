#include "services/InAppReview.hpp"

#include <memory>

#include "platform/log/Log.hpp"
#include "platform/scene/MainThreadQueue.hpp"

namespace jw {

namespace {

// What an asynchronous step of the service ended with, once it has reached the main thread.
struct Outcome {
    bool done = false;
    ReviewErrorCode code = ReviewErrorCode::NoError;
    std::optional<ReviewInfo> info;
};

}  // namespace

void InAppReview::Describe(TypeBuilder<InAppReview>& t) {
    t.Operation("RequestReview", &InAppReview::RequestReview);
}

void InAppReview::OnCreate() {
    client_ = &ReviewService::Current();
}

void InAppReview::OnFirstRun() {
    RequestReview();
}

void InAppReview::RequestReview() {
    StopAllRoutines();
    StartRoutine(RequestReviewFlow());
}

Routine InAppReview::RequestReviewFlow() {
    auto request = std::make_shared<Outcome>();
    client_->RequestReviewFlow([request](ReviewErrorCode code, std::optional<ReviewInfo> info) {
        MainThreadQueue::Main().Post([request, code, info] { *request = Outcome{true, code, info}; });
    });
    // NOTE: the predicate holds a plain pointer: g++ 12 may destroy a co_await operand's temporaries twice,
    // which would release a captured shared pointer once too often. The frame keeps `request` alive.
    co_await WaitUntil{[r = request.get()] { return r->done; }};
    if (request->code != ReviewErrorCode::NoError || !request->info) {
        Log::Error(std::string("Failed to request review flow: ") + ReviewErrorCodeName(request->code), this);
        co_return;
    }
    auto launch = std::make_shared<Outcome>();
    client_->LaunchReviewFlow(*request->info, [launch](ReviewErrorCode code) {
        MainThreadQueue::Main().Post([launch, code] { *launch = Outcome{true, code, {}}; });
    });
    co_await WaitUntil{[l = launch.get()] { return l->done; }};
    if (launch->code != ReviewErrorCode::NoError)
        Log::Error(std::string("Failed to launch review flow: ") + ReviewErrorCodeName(launch->code), this);
    else
        Log::Info("Review flow launched successfully", this);
}

}  // namespace jw
