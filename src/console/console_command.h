// ConsoleCommand: how a console line names a command and an on/off value.
// "Cheat -", "cheat false" and "- c h e a t" switch "cheat" off; "cheat+" on.
#pragma once

#include <string>

namespace game {

struct ConsoleCommand {
    std::string word;  ///< the line lower-cased, without blanks, "false", "-" and "+"
    bool on = true;    ///< off when the line holds "false" or "-"

    /// Parses one line as typed (any case).
    static ConsoleCommand Parse(const std::string& line);
};

}  // namespace game
