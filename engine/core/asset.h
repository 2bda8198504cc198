// Asset and AssetRegistry: named shared resources (textures, meshes,
// materials, clips, fonts) that scene files and behaviours refer to by name.
// Depends on: nothing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Base of every named resource.
class Asset {
public:
    virtual ~Asset() = default;
    std::string name;
};

/// Process-wide table of assets by name. Built once at start-up (generated
/// art and sound) and read by scene loading.
class AssetRegistry {
public:
    static void Add(std::shared_ptr<Asset> asset);
    static std::shared_ptr<Asset> FindAny(const std::string& name);
    template <class T>
    static std::shared_ptr<T> Find(const std::string& name) {
        return std::dynamic_pointer_cast<T>(FindAny(name));
    }
    /// Every asset of type T, in name order.
    template <class T>
    static std::vector<std::shared_ptr<T>> All() {
        std::vector<std::shared_ptr<T>> out;
        for (auto& [n, a] : Table()) {
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
        }
        return out;
    }
    static void Clear();
    /// Called with the name of an asset that is not (yet) in the table, once
    /// per lookup that misses, before the lookup gives up: an asset made in
    /// the background can be finished on demand. Null: none.
    static void SetMissHandler(std::function<void(const std::string& name)> handler);

private:
    static std::map<std::string, std::shared_ptr<Asset>>& Table();
};

}  // namespace engine
