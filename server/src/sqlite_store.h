// SqliteStore: the embedded back end, one database file on this machine.
// Depends on: store, SQLite.
#pragma once

#include <memory>
#include <string>

#include "server/src/store.h"

namespace scores {

/// Opens (creating as needed) the SQLite database at `path`.
std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

}  // namespace scores
