/*
 * Keeps notification channels and scheduled reminders in memory, mirrors them to a JSON file and
 * hands out due reminders frame by frame. The constructor loads the file before joining the
 * engine, whose frame start then drives DeliverDue. RegisterChannel, SendNotification and a
 * DeliverDue pass that delivered something each rewrite the whole file, so a restart picks up the
 * latest list. A channel has to be registered before a reminder can name it.
 */
#include "platform/services/TestNotificationService.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"

namespace jw {

// Loading comes first so that the first frame already sees the stored reminders; those that fell
// due while the game was not running go out then.
TestNotificationService::TestNotificationService(std::filesystem::path file) : file_(std::move(file)) {
    Read();
    Engine::Main().AddSystem(this);
}

TestNotificationService::~TestNotificationService() {
    // Undoes the AddSystem of the constructor, so the engine does not go on calling an object that
    // is gone.
    Engine::Main().RemoveSystem(this);
}

void TestNotificationService::Read() {
    std::ifstream in(file_);
    if (!in) return;
    // With exceptions turned off, broken JSON comes back as a discarded value. The throw below
    // sends it down the same path as an entry with a missing or mistyped field.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    try {
        if (json.is_discarded() || !json.is_object()) throw std::runtime_error("not a JSON object");
        for (const auto& c : json.value("channels", nlohmann::json::array()))
            channels_[c.at("id").get<std::string>()] =
                NotificationChannel{c.at("id"), c.at("name"), c.at("description"), c.at("importance")};
        for (const auto& n : json.value("scheduled", nlohmann::json::array())) {
            scheduled_.push_back(Scheduled{n.at("id"), n.at("channel"), n.at("title"), n.at("text"),
                                           n.at("fireAt"), n.at("delivered")});
            // Keeps new ids above the loaded ones: after ids 3 and 7 the next is 8.
            nextId_ = std::max(nextId_, scheduled_.back().id + 1);
        }
    } catch (const std::exception& e) {
        // Kept aside rather than overwritten, so nothing scheduled is lost without a trace.
        const std::filesystem::path aside = file_.string() + ".bad";
        std::error_code ec;
        std::filesystem::rename(file_, aside, ec);
        Log::Error(fmt::format("notifications: {} is not a reminder list ({}); kept as {} and starting empty",
                               file_.string(), e.what(), aside.string()));
        // Entries read before the failure go too, so a half-read list is not used.
        channels_.clear();
        scheduled_.clear();
    }
}

void TestNotificationService::Write() const {
    nlohmann::json json{{"channels", nlohmann::json::array()}, {"scheduled", nlohmann::json::array()}};
    for (const auto& [id, c] : channels_)
        json["channels"].push_back(
            {{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    for (const Scheduled& n : scheduled_)
        json["scheduled"].push_back({{"id", n.id},
                                     {"channel", n.channel},
                                     {"title", n.title},
                                     {"text", n.text},
                                     {"fireAt", n.fireAt},
                                     {"delivered", n.delivered}});
    // The text goes to a sibling file that then replaces the old one by rename, so the early
    // return below leaves the previous list in place. The inner braces close the stream before the
    // rename.
    const std::filesystem::path temp = file_.string() + ".new";
    {
        std::ofstream out(temp);
        out << json.dump(1) << "\n";
        if (!out) {
            Log::Error(fmt::format("notifications: cannot write {}", temp.string()));
            return;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) Log::Error(fmt::format("notifications: cannot write {}: {}", file_.string(), ec.message()));
}

void TestNotificationService::RegisterChannel(const NotificationChannel& channel) {
    channels_[channel.id] = channel;
    Write();
}

int TestNotificationService::SendNotification(const LocalNotification& n, const std::string& channelId) {
    if (channels_.find(channelId) == channels_.end()) {
        Log::Warning(fmt::format("notifications: no channel \"{}\" is registered; the reminder is dropped",
                                 channelId));
        // Ids start at 1, so 0 tells the caller that nothing was scheduled.
        return 0;
    }
    scheduled_.push_back(
        Scheduled{nextId_++, channelId, n.title, n.text, WallClock::ToSeconds(n.fireTime), false});
    Write();
    return scheduled_.back().id;
}

void TestNotificationService::DeliverDue() {
    const int64_t now = WallClock::ToSeconds(WallClock::Now());
    bool changed = false;
    for (Scheduled& n : scheduled_) {
        // A reminder is due in the very second it names: with fireAt 1000 it waits at 999 and goes
        // out at 1000.
        if (n.delivered || n.fireAt > now) continue;
        // Set before the sender runs and whatever it answers, so a refused reminder is not tried
        // again on the next frame.
        n.delivered = true;
        changed = true;
        Log::Info(fmt::format("notifications: reminder due: '{}' - {}", n.title, n.text));
        if (sender_ && !senderFailed_ && !sender_(n.title, n.text)) {
            senderFailed_ = true;
            Log::Warning(
                "notifications: the desktop did not take the reminder (no notification service answers); "
                "reminders are only logged from now on");
        }
    }
    // One write covers the whole pass, and idle frames do not touch the disk.
    if (changed) Write();
}

std::string TestNotificationService::Listing() const {
    // A copy is sorted, so All() keeps the order in which reminders were scheduled.
    std::vector<Scheduled> sorted = scheduled_;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
    if (sorted.empty()) return "No reminders are scheduled.\n";
    std::string out;
    for (const Scheduled& n : sorted)
        out += fmt::format("{}  [{}]  '{}' - {}{}\n", WallClock::Format(WallClock::FromSeconds(n.fireAt)),
                           n.channel, n.title, n.text, n.delivered ? "  (shown)" : "");
    return out;
}

}  // namespace jw
