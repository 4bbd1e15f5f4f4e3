// The application as the outside world sees it: opening a link in the browser, quitting, the
// application identifier, which platform the game runs on and whether the network can be reached.
//
// NOTE: links are opened only for http and https, and never through a shell: the address goes to the
// system's opener as one argument, so nothing in it can be read as a command.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Result.hpp"

namespace jw {

enum class RuntimePlatform { Android, LinuxDesktop, Headless };

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class Application {
  public:
    using UrlOpener = std::function<bool(const std::string& url)>;

    // Opens an http or https link in the system's browser. Returns false, and logs why, for anything
    // else: another scheme, no host, spaces, control or non-ASCII characters (percent-encode them).
    static bool OpenUrl(std::string_view url);
    // The check alone: ok when OpenUrl would hand the link on.
    static Status CheckUrl(std::string_view url);
    // Tests capture links here instead of starting the opener; null puts the real opener back.
    static void SetUrlOpener(UrlOpener opener);
    // Every link handed on since the start, in order, whether or not a browser was started for it:
    // the driver shows what the game would have opened.
    static const std::vector<std::string>& OpenedUrls();
    // With this on, links are only recorded: headless runs and tests start no browser.
    static void RecordLinksOnly(bool on);

    // Asks the engine to stop after the current frame.
    static void Quit();

    // The application id from the settings; "com.example.jetwash" until the settings set one.
    static const std::string& Identifier();
    static void Identifier(std::string id);

    // Headless until the window backend says otherwise; Android builds report Android.
    static RuntimePlatform Platform();
    static void Platform(RuntimePlatform platform);

    // On the desktop: via the local area network while a network interface other than loopback is
    // up, otherwise not reachable.
    static Reachability NetworkReachability();
    // Tests pin the answer; nullopt goes back to asking the system.
    static void OverrideReachability(std::optional<Reachability> reachability);

    // Applies the settings that concern the outside world: "network.offline" (true: the network is
    // reported as not reachable) and "links.openInBrowser" (false: links are only recorded).
    static void ApplySettings();
};

}  // namespace jw
