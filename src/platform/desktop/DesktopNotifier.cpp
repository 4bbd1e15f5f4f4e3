/*
 * Starts libnotify on the first Show that finds a session bus, and shuts it down in the destructor
 * only if that start succeeded. In an Emscripten build Show answers false.
 */
#include "platform/desktop/DesktopNotifier.hpp"

#ifndef __EMSCRIPTEN__
#include <libnotify/notify.h>
#endif

#include <cstdlib>

namespace jw {

DesktopNotifier::DesktopNotifier() = default;

#ifdef __EMSCRIPTEN__
DesktopNotifier::~DesktopNotifier() = default;
bool DesktopNotifier::Show(const std::string&, const std::string&) {
    return false;
}
#else
DesktopNotifier::~DesktopNotifier() {
    if (started_) notify_uninit();
}

bool DesktopNotifier::Show(const std::string& title, const std::string& text) {
    // Without a session bus nobody can answer; asking would only wait for a timeout.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) return false;
    // A failed start leaves the flag false, so the next call tries again.
    if (!started_) started_ = notify_init("Jetwash");
    if (!started_) return false;
    NotifyNotification* n = notify_notification_new(title.c_str(), text.c_str(), nullptr);
    GError* error = nullptr;
    const bool shown = notify_notification_show(n, &error);
    if (error != nullptr) g_error_free(error);
    // Releases this code's reference whether or not the notification was shown.
    g_object_unref(G_OBJECT(n));
    return shown;
}
#endif

}  // namespace jw
