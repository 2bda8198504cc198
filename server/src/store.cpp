// OpenStore: picks the back end from the address's scheme.
#include "server/src/store.h"

#include "server/src/postgres_store.h"
#include "server/src/sqlite_store.h"

namespace scores {

std::unique_ptr<Store> OpenStore(const std::string& address, int connections) {
    if (address.rfind("sqlite:", 0) == 0) {
        const std::string path = address.substr(7);
        if (path.empty()) throw StoreError("sqlite: no file given (sqlite:PATH)");
        return OpenSqliteStore(path);
    }
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0)
        return OpenPostgresStore(address, connections);
    throw StoreError("unknown database address (sqlite:PATH or postgresql://...): " + RedactedAddress(address));
}

bool Store::CheckWritable(std::string& why) {
    try {
        Ping();
        return true;
    } catch (const StoreError& e) {
        why = e.what();
        return false;
    }
}

std::string RedactedAddress(const std::string& address) {
    std::string out = address;
    // scheme://user:password@host/... -> scheme://user:***@host/...
    if (const auto scheme = out.find("://"); scheme != std::string::npos) {
        const auto at = out.find('@', scheme + 3);
        const auto colon = out.find(':', scheme + 3);
        if (at != std::string::npos && colon != std::string::npos && colon < at)
            out = out.substr(0, colon + 1) + "***" + out.substr(at);
    }
    // ...?password=secret&... -> ...?password=***&...
    for (auto p = out.find("password="); p != std::string::npos; p = out.find("password=", p + 1)) {
        const auto start = p + 9;
        const auto end = out.find('&', start);
        out.replace(start, (end == std::string::npos ? out.size() : end) - start, "***");
    }
    return out;
}

}  // namespace scores
