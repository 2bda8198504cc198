// Admin: the operator's commands on a game's table (list the top, remove a
// player, import rows).
// Depends on: store, submission.
#pragma once

#include <string>
#include <vector>

#include "server/src/store.h"

namespace scores {

/// Runs `args` ("top GAME_ID [COUNT]", "suspicious GAME_ID [COUNT]", "remove
/// GAME_ID UID", "import GAME_ID FILE") on `store`; prints results on stdout, problems on stderr; returns
/// the exit code (0 done, 1 failed, 2 bad arguments).
int RunAdmin(Store& store, const std::vector<std::string>& args);

/// True when `args` is a well-formed admin command; otherwise `why` says not.
bool CheckAdminArgs(const std::vector<std::string>& args, std::string& why);

}  // namespace scores
