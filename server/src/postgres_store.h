// PostgresStore: the shared back end, for several server instances behind a
// load balancer using one PostgreSQL database.
// Depends on: store, libpq.
#pragma once

#include <memory>
#include <string>

#include "server/src/store.h"

namespace scores {

/// Connects to the PostgreSQL database at `address` (a libpq connection URI),
/// with at most `connections` open connections.
std::unique_ptr<Store> OpenPostgresStore(const std::string& address, int connections);

}  // namespace scores
