// AssetRegistry storage.
#include "engine/core/asset.h"

namespace engine {

// Keeps assets in one map by name, built on first use, so it exists whichever caller comes first.
// A lookup that misses can have the handler supply the asset.
std::map<std::string, std::shared_ptr<Asset>>& AssetRegistry::Table() {
    static std::map<std::string, std::shared_ptr<Asset>> table;
    return table;
}

void AssetRegistry::Add(std::shared_ptr<Asset> asset) {
    // An asset added under a name already taken replaces the earlier one; null is ignored.
    if (asset) Table()[asset->name] = std::move(asset);
}

namespace {
std::function<void(const std::string&)>& MissHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
}  // namespace

std::shared_ptr<Asset> AssetRegistry::FindAny(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end() && MissHandler()) {
        MissHandler()(name);
        // The handler may have called Add, and the old iterator would still be end(), so search
        // again.
        it = Table().find(name);
    }
    return it == Table().end() ? nullptr : it->second;
}

void AssetRegistry::SetMissHandler(std::function<void(const std::string&)> handler) { MissHandler() = std::move(handler); }

void AssetRegistry::Clear() { Table().clear(); }

}  // namespace engine
