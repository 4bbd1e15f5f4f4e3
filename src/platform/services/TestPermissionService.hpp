// TestPermissionService: the desktop plays a phone's runtime permissions. The Android build version is
// a setting ("notifications.androidVersion", 34 by default, so the notification permission is asked as
// on a new phone). The first request shows a dialog (Allow / Don't allow) unless the setting
// "notifications.permissionAnswer" answers for the player ("allow" or "deny"); the answer is kept in
// permissions.json in the data directory and not asked again.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "platform/base/Handle.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/services/NotificationService.hpp"

namespace jw {

class TestPermissionService final : public PermissionService {
  public:
    TestPermissionService(std::filesystem::path file, int androidVersion, std::string presetAnswer);

    int AndroidBuildVersion() const override { return androidVersion_; }
    bool HasRuntimePermissions() const override { return true; }
    bool HasUserAuthorizedPermission(const std::string& permission) const override;
    void RequestUserPermission(const std::string& permission) override;

    bool DialogShowing() const { return dialog_ && dialog_->ActiveSelf(); }
    // Answers the showing dialog; false when none shows.
    bool Answer(bool allow);
    // "granted", "denied" or "" for each permission asked about.
    std::string AnswerFor(const std::string& permission) const;

  private:
    void Record(const std::string& permission, bool allow);
    void Write() const;

    std::filesystem::path file_;
    int androidVersion_;
    std::string presetAnswer_;
    std::map<std::string, std::string> answers_;
    std::string asking_;
    Ref<SceneObject> dialog_;
};

}  // namespace jw
