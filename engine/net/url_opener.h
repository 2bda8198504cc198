// UrlOpener: opens an outside link (store page, website, social page) with the
// system's URL handler. Only web addresses and the configured app-store
// schemes pass; a headless run logs the link and launches nothing. A desktop
// has no app store to take a store link (market://, itms-apps://): it opens
// the store's web page for the same item instead, and says so.
// Depends on: core (log); back end: SDL2 (SDL_OpenURL).
#pragma once

#include <string>
#include <vector>

namespace engine {

/// Static link opener; main thread only.
class UrlOpener {
public:
    /// Logs "open url: ADDRESS" and opens it when its scheme is allowed.
    /// Returns true when the link was opened (or, headless, accepted).
    static bool Open(const std::string& url);
    /// The store's https page for a store link ("market://details?id=X" gives
    /// "https://play.google.com/store/apps/details?id=X"); empty for any other address.
    static std::string StoreWebPage(const std::string& url);
    /// True when `url` has an allowed scheme and a well-formed address.
    static bool IsAllowed(const std::string& url);
    /// Headless runs only log links; set by the app before the first frame.
    static void SetHeadless(bool headless);
    /// Schemes accepted besides http and https (compared without case);
    /// the default is "market" and "itms-apps".
    static void SetStoreSchemes(std::vector<std::string> schemes);
    /// The store schemes in force.
    static const std::vector<std::string>& StoreSchemes();
};

}  // namespace engine
