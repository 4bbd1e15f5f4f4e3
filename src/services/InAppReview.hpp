// InAppReview: asks the in-app review service for its rating prompt when it first runs and whenever
// RequestReview() is called; the service alone decides whether a prompt shows, the game learns only
// whether the request and the launch succeeded. A new request abandons a flow still waiting.
#pragma once

#include "platform/scene/Registry.hpp"
#include "platform/services/ReviewService.hpp"

namespace jw {

class InAppReview : public Component {
  public:
    static constexpr const char* kTypeName = "InAppReview";
    static void Describe(TypeBuilder<InAppReview>& t);

    void RequestReview();

    void OnCreate() override;
    void OnFirstRun() override;

  private:
    Routine RequestReviewFlow();

    ReviewService* client_ = nullptr;
};

}  // namespace jw
