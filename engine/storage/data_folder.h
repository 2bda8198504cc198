// DataFolder: where the player's files live — SDL's per-user folder for
// organisation "yw" and application "swishline", or --data-dir.
// Depends on: nothing of ours (SDL in the .cpp).
#pragma once

#include <string>

namespace engine {

class DataFolder {
public:
    /// Uses `folder` (created if missing) instead of SDL's per-user folder.
    /// Opening a folder (here or on the first Path()) removes the temporary
    /// files of writes that were cut short.
    static void Override(const std::string& folder);
    /// The folder, without a trailing slash; created on first use.
    static const std::string& Path();
};

}  // namespace engine
