/*
 * Keeps two independent slots, one for notifications and one for permissions, each a borrowed
 * pointer with a static do-nothing object behind it. Installing one leaves the other as it was,
 * and setting null brings the fallback back. The slots have no lock, so set them before other
 * threads read them.
 */
#include "platform/services/NotificationService.hpp"

namespace jw {

namespace {

class InertNotifications final : public NotificationService {
  public:
    void RegisterChannel(const NotificationChannel&) override {}
    // 0 is the identifier of a refused notification, so the caller can tell that nothing was
    // scheduled.
    int SendNotification(const LocalNotification&, const std::string&) override { return 0; }
};

class InertPermissions final : public PermissionService {
  public:
    int AndroidBuildVersion() const override { return 0; }
    bool HasRuntimePermissions() const override { return false; }
    bool HasUserAuthorizedPermission(const std::string&) const override { return false; }
    void RequestUserPermission(const std::string&) override {}
};

InertNotifications gInertNotifications;
InertPermissions gInertPermissions;
NotificationService* gNotifications = nullptr;
PermissionService* gPermissions = nullptr;

}  // namespace

NotificationService& NotificationService::Current() {
    return gNotifications != nullptr ? *gNotifications : gInertNotifications;
}

void NotificationService::SetCurrent(NotificationService* service) {
    gNotifications = service;
}

PermissionService& PermissionService::Current() {
    return gPermissions != nullptr ? *gPermissions : gInertPermissions;
}

void PermissionService::SetCurrent(PermissionService* service) {
    gPermissions = service;
}

}  // namespace jw
