// TestNotificationService: the desktop local-notification service. Registered channels and scheduled
// reminders are kept in notifications.json in the data directory, so they survive a restart. While
// the game runs, a reminder whose fire time has come (on the services' wall clock) is handed to the
// desktop's notification sender once; when that fails (no notification daemon answers) it says so in
// the log once and the game goes on.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Engine.hpp"
#include "platform/services/NotificationService.hpp"

namespace jw {

class TestNotificationService final : public NotificationService, public EngineSystem {
  public:
    struct Scheduled {
        int id = 0;
        std::string channel;
        std::string title;
        std::string text;
        int64_t fireAt = 0;  // seconds since the epoch
        bool delivered = false;
    };
    // Shows a reminder on the desktop; false when it could not.
    using Sender = std::function<bool(const std::string& title, const std::string& text)>;

    explicit TestNotificationService(std::filesystem::path file);
    ~TestNotificationService() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const LocalNotification& notification, const std::string& channelId) override;

    void SetSender(Sender sender) { sender_ = std::move(sender); }
    const std::vector<Scheduled>& All() const { return scheduled_; }
    const std::map<std::string, NotificationChannel>& Channels() const { return channels_; }
    // One line per reminder, soonest first, for `jetwash --notifications`.
    std::string Listing() const;
    // Delivers what has come due; the engine calls it each frame.
    void DeliverDue();
    void OnFrameStart() override { DeliverDue(); }

  private:
    void Read();
    void Write() const;

    std::filesystem::path file_;
    std::map<std::string, NotificationChannel> channels_;
    std::vector<Scheduled> scheduled_;
    Sender sender_;
    bool senderFailed_ = false;
    int nextId_ = 1;
};

}  // namespace jw
