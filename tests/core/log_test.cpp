// The log keeps every message one printable line, whatever text it carries.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"

using namespace std::string_literals;

TEST(LogTest, OutsideTextIsLoggedWithControlCharactersEscaped) {
    struct Case {
        std::string message;
        std::string line;
    };
    const Case cases[] = {
        {"reply: true\r\nnext", "reply: true\\nnext"},
        {"\x1b[2J\x1b]0;title\x07wiped", "\\x1b[2J\\x1b]0;title\\x07wiped"},  // terminal escapes
        {"before\0after"s, "before\\x00after"},                              // a NUL no longer cuts the line
        {"del\x7f back\bspace", "del\\x7f back\\x08space"},
        {"c1 \xc2\x9b" "31m csi", "c1 \\u009b31m csi"},                        // C1 control as UTF-8
        {"Zoë\tnoël ⛹", "Zoë\tnoël ⛹"},                                      // text and tabs stay as they are
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        const bool quiet = engine::Log::SetQuiet(true);
        engine::Log::Info(c.message);
        engine::Log::SetQuiet(quiet);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], c.line);
    }
}
