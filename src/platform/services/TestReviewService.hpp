// TestReviewService: the desktop in-app review service. Launching shows a rating dialog (five stars
// and "Not now") at most once per quota period ("review.quotaDays", on the services' wall clock), as
// real review services ration their prompts; a launch within the quota succeeds without a dialog.
// When the dialog was last shown and the rating given are kept in review.json in the data directory.
// "review.failRequests" makes every request fail, for tests. Results come on the service's thread.
#pragma once

#include <filesystem>
#include <string>

#include "platform/base/Handle.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/services/ReviewService.hpp"
#include "platform/services/ServiceWorker.hpp"

namespace jw {

class TestReviewService final : public ReviewService {
  public:
    TestReviewService(std::filesystem::path file, double quotaDays, bool failRequests);

    void RequestReviewFlow(Requested done) override;
    void LaunchReviewFlow(const ReviewInfo& info, Launched done) override;

    bool DialogShowing() const { return dialog_ && dialog_->ActiveSelf(); }
    // Answers the showing dialog: 1 to 5 stars, or 0 for "Not now". False when none shows.
    bool Answer(int stars);
    int LastRating() const { return rating_; }
    int Prompts() const { return prompts_; }

  private:
    void ShowDialog();
    void Write() const;

    std::filesystem::path file_;
    double quotaDays_;
    bool failRequests_;
    int64_t lastShown_ = 0;  // seconds since the epoch; 0: never
    int rating_ = 0;
    int prompts_ = 0;
    int requests_ = 0;
    Launched pending_;
    Ref<SceneObject> dialog_;
    ServiceWorker worker_;
};

}  // namespace jw
