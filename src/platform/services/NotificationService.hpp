// NotificationService and PermissionService: local notifications on channels, scheduled for a local
// fire time, and the phone's runtime permissions with the Android build version they depend on. With
// none installed, Current() answers inert services that keep nothing.
#pragma once

#include <string>

#include "platform/services/WallClock.hpp"

namespace jw {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // none 0, low 2, default 3, high 4
};

struct LocalNotification {
    std::string title;
    std::string text;
    WallClock::TimePoint fireTime;
};

class NotificationService {
  public:
    virtual ~NotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules a notification on a registered channel; answers its identifier (0 when refused).
    virtual int SendNotification(const LocalNotification& notification, const std::string& channelId) = 0;

    static NotificationService& Current();
    static void SetCurrent(NotificationService* service);  // not owned; null: the inert service
};

class PermissionService {
  public:
    virtual ~PermissionService() = default;
    // The "SDK_INT" of the Android build the game runs on.
    virtual int AndroidBuildVersion() const = 0;
    // Whether the runtime-permission flow of a phone applies (Android, or the desktop playing one).
    virtual bool HasRuntimePermissions() const = 0;
    virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
    // Asks the user; the answer comes later and is not reported.
    virtual void RequestUserPermission(const std::string& permission) = 0;

    static PermissionService& Current();
    static void SetCurrent(PermissionService* service);
};

}  // namespace jw
