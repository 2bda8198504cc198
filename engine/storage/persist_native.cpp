// Persist on a desktop: the file system keeps what was written.
#include "engine/storage/persist.h"

namespace engine {

void PersistDataFolder() {}

}  // namespace engine
