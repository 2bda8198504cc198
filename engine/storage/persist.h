// Persist: makes what was just written to the data folder last. On a desktop
// the file system already does; a browser keeps the folder in memory and
// copies it to the page's IndexedDB (in one transaction: a save is there whole
// or not at all after a reload).
// Depends on: nothing.
#pragma once

namespace engine {

/// Called after every completed write, rename or delete in the data folder.
void PersistDataFolder();

}  // namespace engine
