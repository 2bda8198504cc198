// Fuzz target: the settings readers (the engine's and the game's online
// part). Any settings document is accepted or refused with a message; accepted limits are in range for the
// request code, and no link a settings file can set opens a local or script scheme.
#include <cstdint>
#include <string>

#include "engine/app/settings.h"
#include "engine/net/url_opener.h"
#include "engine/net/web_request_system.h"
#include "src/online/online_settings.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

bool StartsWithLocalScheme(std::string url) {
    for (char& c : url) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* s : {"file:", "javascript:", "data:", "vbscript:", "about:", "blob:"}) {
        if (url.rfind(s, 0) == 0) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzz::Quiet(), true);
    (void)quiet;
    const engine::Json doc =
        engine::Json::parse(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size, nullptr,
                            /*allow_exceptions=*/false, /*ignore_comments=*/true);
    if (doc.is_discarded()) return 0;
    engine::Settings settings;
    game::OnlineSettings online;
    std::string error;
    if (!settings.Apply(doc, "fuzz.json", error) || !online.Apply(doc, "fuzz.json", error)) {
        fuzz::Check(!error.empty(), "a refused settings file says why");
        return 0;
    }
    const auto& w = settings.webRequests;
    fuzz::Check(w.connectTimeoutSeconds > 0 && w.stallTimeoutSeconds > 0 && w.deadlineSeconds > 0 &&
                    w.maxReplyBytes > 0,
                "accepted limits are above 0");
    engine::WebRequestSystem::Configure(w);
    engine::UrlOpener::SetStoreSchemes(settings.storeSchemes);
    for (const auto& [name, url] : online.links) {
        if (engine::UrlOpener::IsAllowed(url)) fuzz::Check(!StartsWithLocalScheme(url), "no local scheme opens");
    }
    return 0;
}
