#include "services/ServiceDriverCommands.hpp"

#include <fmt/format.h>

#include <chrono>
#include <cmath>

#include "platform/driver/Driver.hpp"
#include "platform/services/ServiceStandIns.hpp"
#include "platform/services/TestAdNetwork.hpp"
#include "platform/services/TestAppServices.hpp"
#include "platform/services/TestConsentService.hpp"
#include "platform/services/TestNotificationService.hpp"
#include "platform/services/TestPermissionService.hpp"
#include "platform/services/TestReviewService.hpp"
#include "platform/services/WallClock.hpp"
#include "services/AdsManager.hpp"

namespace jw {

namespace {

using Map = Value::Map;

Result<ServiceStandIns*> StandIns() {
    ServiceStandIns* s = ServiceStandIns::Current();
    if (s == nullptr) return Error{"the desktop services are not running in this game"};
    return s;
}

constexpr AdFormat kFormats[] = {AdFormat::Banner, AdFormat::Rectangle, AdFormat::Interstitial,
                                 AdFormat::Rewarded, AdFormat::AppOpen};

Result<std::optional<AdFormat>> FormatOf(const Value& cmd) {
    const Value* f = cmd.Find("format");
    if (f == nullptr) return std::optional<AdFormat>{};
    if (f->GetKind() == Value::Kind::String)
        for (AdFormat format : kFormats)
            if (f->AsString() == AdFormatName(format)) return std::optional<AdFormat>{format};
    return Error{
        "\"format\" must be one of \"banner\", \"rectangle\", \"interstitial\", \"rewarded\", \"appOpen\""};
}

// Whether the facade holds a loaded object of each format.
bool FacadeHolds(const AdsManager& ads, AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return ads.bannerView1 != nullptr;
        case AdFormat::Rectangle:
            return ads.rectBannerView != nullptr;
        case AdFormat::Interstitial:
            return ads.interstitial != nullptr;
        case AdFormat::Rewarded:
            return ads.rewardedAd != nullptr;
        case AdFormat::AppOpen:
            return ads.appOpenAd != nullptr;
    }
    return false;
}

Result<Value> AdsState(const Value&) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    TestAdNetwork& net = s.value()->Ads();
    AdsManager* ads = AdsManager::Instance();
    if (ads == nullptr) return Error{"no scene is loaded"};
    Map formats;
    for (AdFormat f : kFormats) {
        const TestAdNetwork::FormatState st = net.State(f);
        formats.emplace_back(AdFormatName(f), Map{{"held", Value(FacadeHolds(*ads, f))},
                                                  {"requests", Value(int64_t{st.requests})},
                                                  {"loaded", Value(int64_t{st.loaded})},
                                                  {"failed", Value(int64_t{st.failed})},
                                                  {"shows", Value(int64_t{st.shows})},
                                                  {"onScreen", Value(st.visible)}});
    }
    const auto showing = net.Showing();
    return Map{{"formats", Value(std::move(formats))},
               {"showing", showing ? Value(std::string(AdFormatName(*showing))) : Value()},
               {"initialized", Value(AdsManager::isInitialized)},
               {"rewardIsAvailable", Value(ads->RewardIsAvailable())},
               {"openAppAdAvailable", Value(ads->IsOpenAppAdAvailable())},
               {"canShowAppOpenAd", Value(ads->CanShowAppOpenAd)},
               {"rewardType", Value(int64_t{ads->rewardType})},
               {"inspectorOpen", Value(net.InspectorOpen())},
               {"mediationConsent", Value(net.MediationConsent())}};
}

Result<Value> AdEnd(bool watched) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    TestAdNetwork& net = s.value()->Ads();
    const auto showing = net.Showing();
    if (!showing) return Error{"no full-screen advertisement is showing"};
    if (watched)
        net.FinishShowing();
    else
        net.CloseShowing();
    // The events travel through the network's thread; let them reach the main thread's queue.
    net.WaitIdle(std::chrono::milliseconds(2000));
    return Map{{"ended", Value(std::string(AdFormatName(*showing)))}};
}

Result<Value> AdFailNext(const Value& cmd) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    auto format = FormatOf(cmd);
    if (!format) return Error{format.error()};
    std::string error = "no fill";
    if (const Value* e = cmd.Find("error")) {
        if (e->GetKind() != Value::Kind::String || e->AsString().empty())
            return Error{"\"error\" must be a non-empty string"};
        error = e->AsString();
    }
    s.value()->Ads().FailNextLoad(format.value(), error);
    return Map{{"format", format.value() ? Value(std::string(AdFormatName(*format.value()))) : Value("any")},
               {"error", Value(error)}};
}

Result<Value> WallClockCommand(const Value& cmd) {
    if (cmd.Find("advanceSeconds") != nullptr) {
        auto seconds = Driver::Number(cmd, "advanceSeconds");
        if (!seconds) return Error{seconds.error()};
        if (!std::isfinite(seconds.value()) || std::fabs(seconds.value()) > 1e9)
            return Error{"\"advanceSeconds\" must be a finite number of seconds (at most 1e9 either way)"};
        WallClock::Advance(
            std::chrono::duration_cast<WallClock::Duration>(std::chrono::duration<double>(seconds.value())));
    }
    if (const Value* reset = cmd.Find("reset");
        reset != nullptr && reset->GetKind() == Value::Kind::Bool && reset->AsBool())
        WallClock::Reset();
    const auto offset = std::chrono::duration_cast<std::chrono::seconds>(WallClock::Offset()).count();
    return Map{{"now", Value(WallClock::Format(WallClock::Now()))},
               {"offsetSeconds", Value(int64_t{offset})}};
}

Result<Value> ConsentState(const Value&) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    TestConsentService& consent = s.value()->Consent();
    return Map{{"status", Value(ConsentStatusName(consent.Status()))},
               {"formAvailable", Value(consent.IsFormAvailable())},
               {"canRequestAds", Value(consent.CanRequestAds())},
               {"privacyOptions", Value(PrivacyOptionsStatusName(consent.PrivacyOptions()))},
               {"formShowing", Value(consent.FormShowing())},
               {"choice", Value(consent.Choice())},
               {"geography", Value(consent.Geography())}};
}

Result<Value> ConsentAnswer(const Value& cmd) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    auto answer = Driver::String(cmd, "answer");
    if (!answer) return Error{answer.error()};
    using A = TestConsentService::Answer;
    const std::pair<const char*, A> names[] = {{"consent", A::Consent},
                                               {"doNotConsent", A::DoNotConsent},
                                               {"manage", A::ManageOptions},
                                               {"personalised", A::TogglePersonalised},
                                               {"save", A::SaveChoices}};
    for (const auto& [name, value] : names) {
        if (answer.value() != name) continue;
        const std::string refused = s.value()->Consent().Press(value);
        if (!refused.empty()) return Error{refused};
        s.value()->Consent().WaitIdle(std::chrono::milliseconds(2000));
        return ConsentState(cmd);
    }
    return Error{
        "\"answer\" must be \"consent\", \"doNotConsent\", \"manage\", \"personalised\" or \"save\""};
}

Result<Value> Notifications(const Value&) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    Value::Array list;
    for (const TestNotificationService::Scheduled& n : s.value()->Notifications().All())
        list.push_back(Map{{"id", Value(n.id)},
                           {"channel", Value(n.channel)},
                           {"title", Value(n.title)},
                           {"text", Value(n.text)},
                           {"fireAt", Value(WallClock::Format(WallClock::FromSeconds(n.fireAt)))},
                           {"fireAtSeconds", Value(n.fireAt)},
                           {"shown", Value(n.delivered)}});
    Value::Array channels;
    for (const auto& [id, c] : s.value()->Notifications().Channels())
        channels.push_back(
            Map{{"id", Value(c.id)}, {"name", Value(c.name)}, {"importance", Value(c.importance)}});
    TestPermissionService& permissions = s.value()->Permissions();
    return Map{{"scheduled", Value(std::move(list))},
               {"channels", Value(std::move(channels))},
               {"permission", Value(permissions.AnswerFor("android.permission.POST_NOTIFICATIONS"))},
               {"permissionDialog", Value(permissions.DialogShowing())}};
}

Result<Value> PermissionAnswer(const Value& cmd) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    const Value* allow = cmd.Find("allow");
    if (allow == nullptr || allow->GetKind() != Value::Kind::Bool)
        return Error{"\"allow\" must be true or false"};
    if (!s.value()->Permissions().Answer(allow->AsBool())) return Error{"no permission dialog is showing"};
    return Notifications(cmd);
}

Result<Value> ReviewState(const Value&) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    TestReviewService& review = s.value()->Review();
    const TestAppServices& app = s.value()->AppServices();
    return Map{{"dialogShowing", Value(review.DialogShowing())},
               {"prompts", Value(review.Prompts())},
               {"lastRating", Value(review.LastRating())},
               {"appServicesStatus", Value(DependencyStatusName(app.Status()))}};
}

Result<Value> ReviewAnswer(const Value& cmd) {
    auto s = StandIns();
    if (!s) return Error{s.error()};
    int stars = 0;
    if (cmd.Find("stars") != nullptr) {
        auto n = Driver::Number(cmd, "stars");
        if (!n) return Error{n.error()};
        if (n.value() != std::floor(n.value()) || n.value() < 1 || n.value() > 5)
            return Error{"\"stars\" must be a whole number from 1 to 5"};
        stars = static_cast<int>(n.value());
    } else if (const Value* notNow = cmd.Find("notNow");
               notNow == nullptr || notNow->GetKind() != Value::Kind::Bool || !notNow->AsBool()) {
        return Error{"give \"stars\" (1 to 5) or \"notNow\": true"};
    }
    if (!s.value()->Review().Answer(stars)) return Error{"no rating dialog is showing"};
    return ReviewState(cmd);
}

}  // namespace

void AddServiceCommands(Driver& driver) {
    driver.Add(
        "ads",
        R"({"cmd":"ads"}: every advertising format's state (held by the facade, requests, loaded, failed, shows, onScreen), the showing format, rewardIsAvailable, canShowAppOpenAd, rewardType)",
        AdsState);
    driver.Add(
        "adFinish",
        R"({"cmd":"adFinish"}: plays the showing full-screen advertisement to its end (a rewarded video earns its reward), then closes it)",
        [](const Value&) { return AdEnd(true); });
    driver.Add(
        "adClose",
        R"({"cmd":"adClose"}: closes the showing full-screen advertisement early (a rewarded video earns nothing))",
        [](const Value&) { return AdEnd(false); });
    driver.Add(
        "adFailNext",
        R"({"cmd":"adFailNext","format":"rewarded","error":"no fill"}: the next load of that format (any full-screen format without "format") fails)",
        AdFailNext);
    driver.Add(
        "wallClock",
        R"({"cmd":"wallClock","advanceSeconds":86400}|{"cmd":"wallClock","reset":true}: moves the services' local clock; answers now and offsetSeconds)",
        WallClockCommand);
    driver.Add(
        "consent",
        R"({"cmd":"consent"}: the consent service's status, formAvailable, canRequestAds, privacyOptions, formShowing, the stored choice and the geography)",
        ConsentState);
    driver.Add(
        "consentAnswer",
        R"({"cmd":"consentAnswer","answer":"consent"|"doNotConsent"|"manage"|"personalised"|"save"}: presses that choice on the showing consent form ("manage" opens its options page, "personalised" toggles, "save" saves))",
        ConsentAnswer);
    driver.Add(
        "notifications",
        R"({"cmd":"notifications"}: the scheduled reminders (title, text, fireAt in local time, shown), the channels and the notification permission's answer)",
        Notifications);
    driver.Add("permissionAnswer",
               R"({"cmd":"permissionAnswer","allow":true}: answers the showing permission dialog)",
               PermissionAnswer);
    driver.Add(
        "review",
        R"({"cmd":"review"}: the rating dialog (showing, prompts so far, last rating) and the app-services status)",
        ReviewState);
    driver.Add(
        "reviewAnswer",
        R"({"cmd":"reviewAnswer","stars":5}|{"cmd":"reviewAnswer","notNow":true}: answers the showing rating dialog)",
        ReviewAnswer);
}

}  // namespace jw
