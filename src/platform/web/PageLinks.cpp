// The browser's stand-in for starting programs (platform/system/detail/ChildProcess.hpp). The one
// program the game starts is the system's link opener; in a page a link opens in a new tab, and there
// is nothing else a page could start.
#include <emscripten.h>
#include <fmt/format.h>

#include "platform/system/detail/ChildProcess.hpp"

namespace jw::detail {

namespace {

// The new tab gets no handle on this page (noopener). Browsers then answer null whether or not the
// tab opened, so there is nothing to report back.
EM_JS(void, OpenInNewTab, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

constexpr const char* kLinkOpener = "xdg-open";

}  // namespace

Status ChildProcess::Start(const std::vector<std::string>& argv) {
    if (argv.size() != 2 || argv[0] != kLinkOpener)
        return Error{fmt::format("a page cannot start '{}'", argv.empty() ? "" : argv[0])};
    OpenInNewTab(argv[1].c_str());
    return {};
}

Result<int> ChildProcess::Run(const std::vector<std::string>& argv) {
    return Error{fmt::format("a page cannot run '{}'", argv.empty() ? "" : argv[0])};
}

}  // namespace jw::detail
