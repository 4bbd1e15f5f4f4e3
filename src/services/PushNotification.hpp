// PushNotification: return reminders. When it first runs it asks for the notification permission
// where the phone requires one (Android 13 and later), registers the "default_channel" channel and
// starts a routine that schedules a reminder 24 hours ahead, then further ones at growing intervals
// (24, 48, 72, ... hours) for as long as the app stays open. Title and text are drawn at random from
// two fixed lists of five. Nothing else calls it; it reads and writes no saved progress.
#pragma once

#include <array>
#include <random>
#include <string>

#include "platform/scene/Registry.hpp"

namespace jw {

class PushNotification : public Component {
  public:
    static constexpr const char* kTypeName = "PushNotification";
    static void Describe(TypeBuilder<PushNotification>& t);

    static constexpr const char* androidChannelId = "default_channel";
    std::array<std::string, 5> notificationMessages;
    std::array<std::string, 5> notificationTitles;

    void OnCreate() override;
    void OnFirstRun() override;

    bool IsAndroidVersion13OrHigher() const;

  private:
    void RequestNotificationPermission();
    void RegisterAndroidChannel();
    Routine ScheduleNotifications();
    // Text first, then title, each uniformly from its list.
    std::pair<std::string, std::string> Draw();

    std::mt19937 random_{std::random_device{}()};
};

}  // namespace jw
