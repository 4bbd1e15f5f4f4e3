// OutboundLinks: the addresses of the pages the menus open (the maker's page, the privacy policy, the
// app's store details page), read from the settings and handed to the application's link opener.
#pragma once

#include <string>

namespace jw {

class OutboundLinks {
  public:
    static std::string DeveloperPage();
    static std::string PrivacyPolicy();
    // The store's details-page address with the query key "id" set to the application identifier.
    static std::string StoreDetailsPage();

    // Opens a link; a refused or empty address is logged by the opener and nothing else happens.
    static void Open(const std::string& url);
};

}  // namespace jw
