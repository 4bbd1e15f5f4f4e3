/*
 * Checks links and hands them to a browser, and holds the process-wide answers about identifier,
 * platform and network. OpenUrl runs CheckUrl first, which goes from length and characters to
 * scheme, host and port and stops at the first complaint. A link that passes is recorded, then
 * given to the installed opener, merely kept, or started through ChildProcess. The overrides and
 * records sit in one State reached through Current(), which has no lock of its own.
 */
#include "platform/system/Application.hpp"

#include <fmt/format.h>

#include <cctype>

#include "platform/base/Settings.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Engine.hpp"
#include "platform/system/detail/ChildProcess.hpp"
#include "platform/system/detail/NetworkState.hpp"

namespace jw {

namespace {

constexpr size_t kMaxUrlLength = 4096;

// The values the static methods share. An empty opener means the system's own is used, and an
// empty reachability means the system is asked.
struct State {
    Application::UrlOpener opener;
    std::string identifier = "com.example.jetwash";
#ifdef __ANDROID__
    RuntimePlatform platform = RuntimePlatform::Android;
#else
    RuntimePlatform platform = RuntimePlatform::Headless;
#endif
    std::optional<Reachability> reachability;
    std::vector<std::string> opened;
    bool recordOnly = false;
};

State& Current() {
    // Built on first use, so code that runs during static initialisation finds it ready.
    static State state;
    return state;
}

// The link as it can be shown in a log line: control characters spelled out.
std::string Printable(std::string_view url) {
    // Only the first 200 bytes are shown, and a newline comes out as \x0a, so a refused link
    // cannot break up the log line. The unsigned loop variable makes bytes from 0x80 up compare
    // and print as positive numbers.
    std::string out;
    for (const unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7f)
            out += fmt::format("\\x{:02x}", c);
        else
            out += static_cast<char>(c);
    }
    if (url.size() > 200) out += "...";
    return out;
}

// The characters a URL may hold as written: letters, digits, the delimiters and percent escapes.
bool IsUrlChar(unsigned char c) {
    // What remains outside the set in printable ASCII is the space, the double quote, angle
    // brackets, the backslash, the caret, the backquote, braces and the bar. isalnum needs the
    // unsigned value, as a negative char is undefined for it.
    return std::isalnum(c) ||
           std::string_view("-._~:/?#[]@!$&'()*+,;=%").find(static_cast<char>(c)) != std::string_view::npos;
}

Status CheckCharacters(std::string_view url) {
    // Positions count from 0. The specific tests come before the general one so that the message
    // names the actual trouble.
    for (size_t i = 0; i < url.size(); ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (c == ' ') return Error{fmt::format("it has a space at position {}; percent-encode it", i)};
        if (c < 0x20 || c == 0x7f) return Error{fmt::format("it has a control character at position {}", i)};
        if (c >= 0x80)
            return Error{fmt::format("it has a non-ASCII byte at position {}; percent-encode it", i)};
        if (!IsUrlChar(c))
            return Error{fmt::format("it has '{}' at position {}, which a link must percent-encode",
                                     static_cast<char>(c), i)};
        // The length test guards the two reads after it: in "a%4" the '%' is at 1 and 1 + 2
        // reaches the size 3, so it is refused before url[3] is read. "a%41" passes.
        if (c == '%' && (i + 2 >= url.size() || !std::isxdigit(static_cast<unsigned char>(url[i + 1])) ||
                         !std::isxdigit(static_cast<unsigned char>(url[i + 2]))))
            return Error{
                fmt::format("it has a '%' at position {} that is not followed by two hex digits", i)};
    }
    return {};
}

Status CheckScheme(std::string_view scheme) {
    // Schemes ignore case, so "HTTPS" is accepted; the message quotes the scheme as it was
    // written.
    std::string lower;
    for (const char c : scheme) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower != "http" && lower != "https")
        return Error{fmt::format("only http and https links are opened, not '{}:'", scheme)};
    return {};
}

Status CheckPort(std::string_view port) {
    // The port arrives with its colon, or empty when none was given. Two to six characters
    // therefore mean one to five digits, and a lone ":" is refused.
    if (port.empty()) return {};
    if (port.size() < 2 || port.size() > 6 ||
        port.substr(1).find_first_not_of("0123456789") != std::string_view::npos)
        return Error{"its port is not a number"};
    return {};
}

// host, host:port or [v6]:port; user names are refused, they only ever serve to disguise the host.
Status CheckAuthority(std::string_view authority) {
    if (authority.find('@') != std::string_view::npos) return Error{"it names a user before the host"};
    std::string_view host = authority;
    std::string_view port;
    // For "[::1]:80" the bracket closes at 4, which leaves ":80" as port and "::1" as host. The
    // port has to be cut off first, because close counts from the start of the uncut text.
    if (host.starts_with('[')) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return Error{"its host has an unclosed '['"};
        port = host.substr(close + 1);
        host = host.substr(1, close - 1);
        if (!port.empty() && !port.starts_with(':')) return Error{"its host has characters after ']'"};
        if (host.find_first_not_of("0123456789abcdefABCDEF:.") != std::string_view::npos)
            return Error{"its host is not an address inside '[ ]'"};
    } else {
        // Splitting at the last colon turns "a:b:80" into host "a:b", which the test below
        // refuses; an IPv6 address has to come in brackets.
        if (const size_t colon = host.rfind(':'); colon != std::string_view::npos) {
            port = host.substr(colon);
            host = host.substr(0, colon);
        }
        if (host.find_first_of("[]:") != std::string_view::npos)
            return Error{"its host has '[', ']' or ':' in it"};
    }
    // Catches ":80" and "[]" as well as an empty authority.
    if (host.empty()) return Error{"it has no host"};
    return CheckPort(port);
}

// True means only that the helper program was started; its exit status is not looked at.
bool OpenWithSystem(const std::string& url) {
    if (Status s = detail::ChildProcess::Start({"xdg-open", url}); !s) {
        Log::Error(fmt::format("Application.OpenUrl: {}", s.error()));
        return false;
    }
    return true;
}

}  // namespace

Status Application::CheckUrl(std::string_view url) {
    if (url.empty()) return Error{"the link is empty"};
    if (url.size() > kMaxUrlLength)
        return Error{fmt::format("it is longer than {} characters", kMaxUrlLength)};
    // The characters are checked before the link is taken apart, so the later steps and their
    // messages deal with printable ASCII only.
    if (Status s = CheckCharacters(url); !s) return s;
    // The first colon ends the scheme; a later one may belong to the port or the path.
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return Error{"it has no scheme (http: or https:)"};
    if (Status s = CheckScheme(url.substr(0, colon)); !s) return s;
    const std::string_view rest = url.substr(colon + 1);
    if (!rest.starts_with("//")) return Error{"it has no host (expected '//' after the scheme)"};
    const std::string_view afterSlashes = rest.substr(2);
    // The authority ends at the first '/', '?' or '#': "host:80/a?b" gives "host:80". With none of
    // them the search returns npos and substr takes the whole rest.
    return CheckAuthority(afterSlashes.substr(0, afterSlashes.find_first_of("/?#")));
}

bool Application::OpenUrl(std::string_view url) {
    if (Status s = CheckUrl(url); !s) {
        // The refused link goes through Printable since it may hold any bytes; an accepted one is
        // logged as it is.
        Log::Error(fmt::format("Application.OpenUrl refused '{}': {}", Printable(url), s.error()));
        return false;
    }
    const std::string link(url);
    Log::Info(fmt::format("Application.OpenUrl: opening {}", link));
    // Recorded before the attempt, so a link whose opener fails is in the list too.
    Current().opened.push_back(link);
    // An installed opener wins over record-only mode. Without one, record-only returns true before
    // any process is started.
    if (Current().opener) return Current().opener(link);
    return Current().recordOnly || OpenWithSystem(link);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return Current().opened;
}

void Application::RecordLinksOnly(bool on) {
    Current().recordOnly = on;
}

void Application::ApplySettings() {
    const Settings& settings = Settings::Main();
    // Settings can only switch these modes on here. A missing key or the opposite value leaves an
    // override made earlier in the code as it was.
    if (settings.Has("network.offline") && settings.GetBool("network.offline"))
        OverrideReachability(Reachability::NotReachable);
    if (settings.Has("links.openInBrowser") && !settings.GetBool("links.openInBrowser"))
        RecordLinksOnly(true);
}

void Application::SetUrlOpener(UrlOpener opener) {
    Current().opener = std::move(opener);
}

void Application::Quit() {
    Log::Info("Application.Quit: the game will stop after this frame");
    Engine::Main().RequestQuit();
}

const std::string& Application::Identifier() {
    // The reference is to the shared state, so a later change of the identifier shows through it.
    return Current().identifier;
}

void Application::Identifier(std::string id) {
    if (id.empty()) {
        Log::Error(fmt::format("Application.Identifier: an empty id was refused; it stays '{}'",
                               Current().identifier));
        return;
    }
    Current().identifier = std::move(id);
}

RuntimePlatform Application::Platform() {
    return Current().platform;
}

void Application::Platform(RuntimePlatform platform) {
    Current().platform = platform;
}

Reachability Application::NetworkReachability() {
    // A pinned answer wins; otherwise the system is asked anew on each call.
    if (Current().reachability) return *Current().reachability;
    return detail::NetworkState::Ask();
}

void Application::OverrideReachability(std::optional<Reachability> reachability) {
    Current().reachability = reachability;
}

}  // namespace jw
