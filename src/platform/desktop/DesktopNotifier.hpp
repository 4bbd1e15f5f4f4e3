// DesktopNotifier: shows a reminder as a desktop notification through the freedesktop notification
// service (libnotify). Without a session bus or a notification daemon Show() answers false and the
// caller goes on.
#pragma once

#include <string>

namespace jw {

class DesktopNotifier {
  public:
    DesktopNotifier();
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    bool Show(const std::string& title, const std::string& text);

  private:
    bool started_ = false;
};

}  // namespace jw
