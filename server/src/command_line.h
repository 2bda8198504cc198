// CommandLine: reads the arguments of swishline-scores into what to do.
// Depends on: service_options.
#pragma once

#include <string>
#include <vector>

#include "server/src/service_options.h"

namespace scores {

struct CommandLine {
    enum class Action { Serve, Admin, Help, Version } action = Action::Serve;
    ServiceOptions options;
    std::vector<std::string> adminArgs;  ///< the admin command and its operands
    std::string error;                   ///< set when the arguments are wrong
};

/// Reads `args` (without the program name). Options take "--name value" or
/// "--name=value".
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The text --help prints.
const char* UsageText();

}  // namespace scores
