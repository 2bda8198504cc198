// How console lines name commands and on/off values.
#include <gtest/gtest.h>

#include "src/console/console_command.h"

using game::ConsoleCommand;

TEST(ConsoleCommandTest, WordsAndSwitches) {
    struct Case {
        const char* line;
        const char* word;
        bool on;
    };
    // Spaces and case are dropped from the word, and a "-" switches off wherever it stands: "- c h
    // e a t" gives "cheat", off. A split "fal se" also leaves the word but does not switch off. A
    // blank line gives an empty word, on.
    const Case cases[] = {
        {"cheat", "cheat", true},          {"Cheat -", "cheat", false},     {"cheat false", "cheat", false},
        {"- c h e a t", "cheat", false},   {"cheat+", "cheat", true},       {"cheat fal se", "cheat", true},
        {"FPS", "fps", true},              {"fps -", "fps", false},         {"PPrefs Delete All", "pprefsdeleteall", true},
        {"   ", "", true},                 {"false", "", false},            {"+", "", true},
        {"clear", "clear", true},
    };
    for (const Case& c : cases) {
        const ConsoleCommand cmd = ConsoleCommand::Parse(c.line);
        EXPECT_EQ(cmd.word, c.word) << c.line;
        EXPECT_EQ(cmd.on, c.on) << c.line;
    }
}
