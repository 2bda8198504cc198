#include "engine/render/resident_libraries.h"

#include <algorithm>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

std::vector<std::string> LoadedLibraries() {
    std::vector<std::string> paths;
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            // The executable itself and the vDSO have no path.
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            return 0;
        },
        &paths);
#endif
    return paths;
}

int KeepLoadedSince(const std::vector<std::string>& before) {
    int kept = 0;
#if defined(__linux__)
    for (const std::string& path : LoadedLibraries()) {
        if (std::find(before.begin(), before.end(), path) != before.end()) continue;
        // RTLD_NOLOAD only finds the loaded library; RTLD_NODELETE marks it
        // never to be unloaded. The extra reference is given back at once.
        if (void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE)) {
            dlclose(handle);
            kept += 1;
        }
    }
#else
    (void)before;
#endif
    return kept;
}

}  // namespace engine
