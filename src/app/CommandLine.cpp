/*
 * Turns the program's arguments into a CommandLine, or into one error text for the caller to
 * print. Parse walks the arguments once, left to right; an option with a value takes the argument
 * after it, and ParseSeconds and ParseSize check the numeric ones. The first bad argument ends the
 * walk and the half-filled result is dropped. Nothing is acted on here: even --help is only
 * recorded, and the arguments after it are still checked.
 */
#include "app/CommandLine.hpp"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace jw {

namespace {

Result<double> ParseSeconds(const std::string& flag, const std::string& text) {
    // strtod rather than from_chars: the browser build's C++ library has no floating-point from_chars.
    double v = -1;
    char* end = nullptr;
    // strtod would skip leading white space, so " 5" is kept from it. For that and for empty text
    // end stays null, which fails the check below.
    if (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())) == 0)
        v = std::strtod(text.c_str(), &end);
    // The number must use up the whole text: "5s" stops at the s and is refused. strtod also
    // accepts "inf" and "nan", which isfinite turns away.
    if (end != text.c_str() + text.size() || !std::isfinite(v) || v < 0)
        return Error{fmt::format("{} expects a number of seconds, not '{}'", flag, text)};
    return v;
}

// Each side is written as soon as it is read, so w or h may already have changed when an error is
// returned.
Status ParseSize(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    // "1280x720" is cut at the first x into 1280 and 720; "1280x720x2" fails because "720x2" is
    // not used up.
    auto parse = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return ec == std::errc() && end == s.data() + s.size() && out >= 16 && out <= 16384;
    };
    if (x == std::string::npos || !parse(std::string_view(text).substr(0, x), w) ||
        !parse(std::string_view(text).substr(x + 1), h))
        return Error{fmt::format("--size expects WIDTHxHEIGHT (16 to 16384 each), not '{}'", text)};
    return {};
}

}  // namespace

std::string CommandLine::Usage() {
    return "Usage: jetwash [options]\n"
           "  --help              show this help and exit\n"
           "  --version           show the version and exit\n"
           "  --headless          run without a window, GPU or sound\n"
           "  --drive             read automation commands, one JSON object per line (with --headless: no\n"
           "                      window; without: a window, so the driver can take screenshots)\n"
           "  --scene INDEX|NAME  start in this scene (a build index, a build-list name or a scene file "
           "name)\n"
           "  --data-dir DIR      keep saved progress, settings and logs in DIR\n"
           "  --build-list FILE   scenes by build index from this list instead of the shipped one\n"
           "  --size WxH          window size, or the screen size for the UI when headless (default "
           "1920x1080)\n"
           "  --seconds S         headless: run S seconds of game time, then exit\n"
           "  --validate-levels   play every level with a bot (headless), print the results, exit non-zero\n"
           "                      when a level cannot be finished or leaves under 25% of time or water\n"
           "  --fullscreen        start the window full screen (F11 toggles)\n"
           "  --notifications     list the scheduled reminders and exit\n"
           "  --screenshot FILE   write a PNG of the frame after --after seconds, then exit\n"
           "  --after S           game time before the screenshot (default 0)\n";
}

Result<CommandLine> CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine cl;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moving i here makes the loop step over the value. The next argument is taken whatever it
        // looks like, so "--scene --drive" asks for a scene named "--drive". The reference a was
        // bound before i moves and still names the option in messages.
        auto value = [&]() -> Result<std::string> {
            if (i + 1 >= args.size()) return Error{fmt::format("{} needs a value", a)};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--drive") {
            cl.drive = true;
        } else if (a == "--validate-levels") {
            cl.validateLevels = true;
            // Implied here so that code looking only at headless treats a validation run the same
            // way.
            cl.headless = true;
        } else if (a == "--fullscreen") {
            cl.fullscreen = true;
        } else if (a == "--notifications") {
            cl.notifications = true;
        } else if (a == "--scene" || a == "--data-dir" || a == "--build-list" || a == "--size" ||
                   a == "--seconds" || a == "--screenshot" || a == "--after") {
            // Fetched once for the whole group, since each call uses up an argument. When an
            // option is repeated, the last value wins.
            auto v = value();
            if (!v) return Error{v.error()};
            if (v.value().empty()) return Error{fmt::format("{} needs a non-empty value", a)};
            if (a == "--scene") cl.scene = v.value();
            if (a == "--data-dir") cl.dataDir = v.value();
            if (a == "--build-list") cl.buildList = v.value();
            if (a == "--screenshot") cl.screenshot = v.value();
            if (a == "--size")
                if (Status s = ParseSize(v.value(), cl.width, cl.height); !s) return Error{s.error()};
            if (a == "--seconds" || a == "--after") {
                auto s = ParseSeconds(a, v.value());
                if (!s) return Error{s.error()};
                if (a == "--seconds")
                    cl.seconds = s.value();
                else
                    cl.screenshotAfter = s.value();
            }
        } else {
            return Error{fmt::format("unknown option '{}' (try --help)", a)};
        }
    }
    return cl;
}

}  // namespace jw
