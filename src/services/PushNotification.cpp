/*
 * Schedules reminders that call the player back. Creation fills the text lists, which must happen
 * before the first run starts the routine that draws from them. The first run then asks for
 * permission if needed, registers the channel and starts the routine, which lasts as long as the
 * component keeps running it.
 */
#include "services/PushNotification.hpp"

#include <fmt/format.h>

#include <chrono>

#include "platform/log/Log.hpp"
#include "platform/services/NotificationService.hpp"
#include "platform/services/WallClock.hpp"
#include "platform/system/Application.hpp"

namespace jw {

namespace {
constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
}  // namespace

void PushNotification::Describe(TypeBuilder<PushNotification>&) {}

void PushNotification::OnCreate() {
    notificationMessages = {"It's been 24 hours! Come back and play!", "We miss you! Play again now!",
                            "Your adventure continues, come back and join!", "Hurry back! Your game awaits!",
                            "Time to return to the game, your skills are needed!"};
    notificationTitles = {"Come back!", "We miss you!", "Join the fun!", "Your game awaits!",
                          "Don't miss out!"};
}

void PushNotification::OnFirstRun() {
    // The desktop's permission service plays a phone, so it counts as Android here.
    const bool android = Application::Platform() == RuntimePlatform::Android ||
                         PermissionService::Current().HasRuntimePermissions();
    // The answer is not awaited: the channel is registered and the first reminder scheduled
    // whether or not the player has replied.
    if (android && IsAndroidVersion13OrHigher()) RequestNotificationPermission();
    // Registered before the routine starts, because its reminders are sent under this channel's
    // id.
    RegisterAndroidChannel();
    StartRoutine(ScheduleNotifications());
}

bool PushNotification::IsAndroidVersion13OrHigher() const {
    // Android 13 is API level 33, so 32 gives false and 33 gives true.
    return PermissionService::Current().AndroidBuildVersion() > 32;
}

void PushNotification::RequestNotificationPermission() {
    PermissionService& permissions = PermissionService::Current();
    // A permission already granted ends the method here, so neither a request nor the log line
    // follows.
    if (permissions.HasUserAuthorizedPermission(kPermission)) return;
    permissions.RequestUserPermission(kPermission);
    Log::Info("Notification permission requested.", this);
}

void PushNotification::RegisterAndroidChannel() {
    const NotificationChannel channel{androidChannelId, "Default Channel", "Generic notifications", 3};
    NotificationService::Current().RegisterChannel(channel);
    Log::Info("Notification channel registered: " + channel.name, this);
}

std::pair<std::string, std::string> PushNotification::Draw() {
    // Both bounds are inclusive, so 0 to 4 matches the five entries of each list; a change in list
    // size must change this range too. The two draws are independent, so any message can appear
    // under any title.
    std::uniform_int_distribution<size_t> pick(0, 4);
    std::string text = notificationMessages[pick(random_)];
    std::string title = notificationTitles[pick(random_)];
    return {text, title};
}

Routine PushNotification::ScheduleNotifications() {
    using std::chrono::hours;
    auto [text, title] = Draw();
    // The notification takes its title first, whereas Draw() returns the text first.
    NotificationService::Current().SendNotification({title, text, WallClock::Now() + hours(24)},
                                                    androidChannelId);
    Log::Info(fmt::format("Scheduled first notification: '{}' - {} at {}", title, text,
                          WallClock::Format(WallClock::Now() + hours(24))),
              this);
    co_await Wait{86400};
    int d = 24;
    while (true) {
        auto [nextText, nextTitle] = Draw();
        NotificationService::Current().SendNotification({nextTitle, nextText, WallClock::Now() + hours(d)},
                                                        androidChannelId);
        Log::Info(fmt::format("Scheduled notification: '{}' - {} at {}", nextTitle, nextText,
                              WallClock::Format(WallClock::Now() + hours(d))),
                  this);
        d += 24;
        // The step is added before the wait, so each wait is a day longer than the lead just used.
        // At hour 24 a reminder is set for hour 48, then the routine waits 48 hours; at hour 72
        // one is set for hour 120, then it waits 72.
        co_await Wait{static_cast<float>(d) * 3600.0f};
    }
}

}  // namespace jw
