/*
 * Builds the menus' outgoing addresses from settings at each call and passes them to the
 * application's opener.
 */
#include "menus/OutboundLinks.hpp"

#include "platform/base/Settings.hpp"
#include "platform/system/Application.hpp"

namespace jw {

std::string OutboundLinks::DeveloperPage() {
    return Settings::Main().GetString("links.developerPage");
}

std::string OutboundLinks::PrivacyPolicy() {
    return Settings::Main().GetString("links.privacyPolicy");
}

std::string OutboundLinks::StoreDetailsPage() {
    const std::string page = Settings::Main().GetString("links.storePage");
    // A page that already has a query is extended with '&': "page" becomes "page?id=app",
    // "page?a=1" becomes "page?a=1&id=app".
    const char joiner = page.find('?') == std::string::npos ? '?' : '&';
    return page + joiner + "id=" + Application::Identifier();
}

void OutboundLinks::Open(const std::string& url) {
    Application::OpenUrl(url);
}

}  // namespace jw
