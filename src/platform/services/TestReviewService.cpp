/*
 * Plays an in-app review flow with a dialog rationed by time. RequestReviewFlow hands out a
 * numbered ReviewInfo, and LaunchReviewFlow either finishes at once or stores the callback in
 * pending_ and opens the dialog, which Answer later closes. Callbacks go through worker_, so they
 * do not run inside the call that caused them. The time of the last prompt and the rating are
 * shared by both paths and saved on change.
 */
#include "platform/services/TestReviewService.hpp"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/services/ServiceUi.hpp"
#include "platform/services/WallClock.hpp"

namespace jw {

namespace ui = service_ui;

TestReviewService::TestReviewService(std::filesystem::path file, double quotaDays, bool failRequests)
    : file_(std::move(file)), quotaDays_(quotaDays), failRequests_(failRequests) {
    std::ifstream in(file_);
    if (!in) return;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    // A missing lastShown reads as null, which is no integer, so it is rejected like a wrong type.
    // The object test must come first because value() throws on anything else. A missing rating
    // counts as 0.
    if (json.is_discarded() || !json.is_object() ||
        !json.value("lastShown", nlohmann::json()).is_number_integer()) {
        Log::Error(fmt::format("review: {} is not a review record; starting afresh", file_.string()));
        return;
    }
    lastShown_ = json["lastShown"].get<int64_t>();
    rating_ = json.value("rating", 0);
}

void TestReviewService::Write() const {
    std::ofstream out(file_);
    out << nlohmann::json{{"lastShown", lastShown_}, {"rating", rating_}}.dump() << "\n";
    if (!out) Log::Error(fmt::format("review: cannot write {}", file_.string()));
}

void TestReviewService::RequestReviewFlow(Requested done) {
    const int id = ++requests_;
    // Copied so that the callback does not reach back into this object from the worker's thread.
    const bool fail = failRequests_;
    worker_.Post(
        [done = std::move(done), id, fail] {
            if (fail)
                done(ReviewErrorCode::ServiceUnavailable, std::nullopt);
            else
                done(ReviewErrorCode::NoError, ReviewInfo{id});
        },
        0.2);
}

void TestReviewService::LaunchReviewFlow(const ReviewInfo&, Launched done) {
    const int64_t now = WallClock::ToSeconds(WallClock::Now());
    // A quota of 0.5 days is 43200 seconds: 40000 seconds after the last prompt a launch is still
    // within it, at 43200 it is not. A lastShown_ of 0 means no prompt yet, so the quota does not
    // apply.
    const bool withinQuota = lastShown_ != 0 && now - lastShown_ < static_cast<int64_t>(quotaDays_ * 86400);
    // The overlay is tried only outside the quota. If there is none, the launch still reports
    // success but uses up no quota.
    if (withinQuota || ui::Overlay("RatingDialog", 1150) == nullptr) {
        worker_.PostNow([done = std::move(done)] { done(ReviewErrorCode::NoError); });
        return;
    }
    pending_ = std::move(done);
    // The quota is spent when the dialog opens, not when it is answered, so "Not now" or quitting
    // with the dialog up counts as well.
    lastShown_ = now;
    ++prompts_;
    Write();
    ShowDialog();
}

void TestReviewService::ShowDialog() {
    if (!dialog_) {
        SceneObject* root = ui::Overlay("RatingDialog", 1150);
        SceneObject* shade = ui::Block(root, "Shade", ui::Fill(), Color{0, 0, 0, 0.55f});
        SceneObject* panel =
            ui::Block(shade, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1300, 600}},
                      Color{0.97f, 0.97f, 0.98f, 1});
        const Color ink{0.1f, 0.12f, 0.16f, 1};
        ui::Label(panel, "Title", "Enjoying Jetwash?", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-80, 90}}, 64,
                  TextAlignment::Center, ink);
        ui::Label(panel, "Hint", "Tap a star to rate it", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -140}, {-80, 60}},
                  38, TextAlignment::Center, ink);
        // The offsets run from -460 for one star through 0 for three to 460 for five. Each button
        // captures its own copy of the star count.
        for (int stars = 1; stars <= 5; ++stars)
            ui::AddButton(panel, fmt::format("Star {}", stars), fmt::format("{} *", stars),
                          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {(stars - 3) * 230.0f, -20}, {200, 150}},
                          Color{0.95f, 0.7f, 0.1f, 1}, [this, stars] { Answer(stars); });
        ui::AddButton(panel, "Not now", "Not now", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {400, 120}},
                      Color{0.35f, 0.4f, 0.5f, 1}, [this] { Answer(0); });
        dialog_ = root;
    }
    dialog_->SetActive(true);
}

bool TestReviewService::Answer(int stars) {
    if (!DialogShowing() || stars < 0 || stars > 5) return false;
    dialog_->SetActive(false);
    // "Not now" leaves an earlier rating as it was.
    if (stars > 0) {
        rating_ = stars;
        Write();
    }
    // The caller gets the same result for a rating and for "Not now", so it cannot tell which was
    // chosen.
    if (auto done = std::move(pending_)) worker_.PostNow([done] { done(ReviewErrorCode::NoError); });
    return true;
}

}  // namespace jw
