// DataFolder: SDL_GetPrefPath or the override.
#include "engine/storage/data_folder.h"

#include <SDL.h>

#include <filesystem>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/storage/file_store.h"

namespace engine {
namespace {
// Resolves the folder for the player's files and keeps it as one string per engine context. Path()
// asks SDL only while that string is empty, so an earlier Override() wins. Both strip trailing
// slashes and then clear the leftovers of interrupted writes.
struct DataFolderSlot {
    std::string path;  ///< "" until the override or the first use
};

std::string& Slot() { return EngineContext::Current().Service<DataFolderSlot>().path; }
}  // namespace

void DataFolder::Override(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) Log::Error("data folder " + folder + ": " + ec.message());
    // "/data//" becomes "/data", while "/" keeps its only character.
    std::string p = folder;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    Slot() = p;
    FileStore::RemoveStaleTemporaries(p);
}

const std::string& DataFolder::Path() {
    std::string& p = Slot();
    if (p.empty()) {
        if (char* sdl = SDL_GetPrefPath("yw", "swishline")) {
            // SDL allocated this string, so it is copied before being freed.
            p = sdl;
            SDL_free(sdl);
            while (p.size() > 1 && p.back() == '/') p.pop_back();
        } else {
            Log::Error(std::string("no per-user data folder: ") + SDL_GetError() + "; using the current folder");
            p = ".";
        }
        FileStore::RemoveStaleTemporaries(p);
    }
    return p;
}

}  // namespace engine
