// The command line: both spellings of an option's value, and the errors a
// mistyped launch gets back as one line.
#include "engine/app/command_line.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Runs CommandLine::Parse on word lists and checks either the parsed fields or the exact error
// text. The first test feeds one launch in both spellings through the same expectations; the
// second pairs each faulty launch with its message.
TEST(CommandLineTest, AValueAfterEqualsIsTheSameAsTheNextWord) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--size", "640x1136", "--scene", "main", "--seed", "7", "--quit-after", "2.5", "--data-dir", "/tmp/a=b"},
             {"--size=640x1136", "--scene=main", "--seed=7", "--quit-after=2.5", "--data-dir=/tmp/a=b"}}) {
        std::string error;
        const auto c = CommandLine::Parse(args, error);
        ASSERT_TRUE(c) << error;
        EXPECT_EQ(c->width, 640);
        EXPECT_EQ(c->height, 1136);
        EXPECT_EQ(c->scene, "main");
        EXPECT_EQ(c->seed, 7u);
        EXPECT_EQ(c->quitAfter, 2.5);
        EXPECT_EQ(c->dataDir, "/tmp/a=b") << "only the first '=' separates the value";
    }
}

TEST(CommandLineTest, MistakesAreOneLineErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // Duplicates are found across spellings: --size with = repeats --size, and -h repeats --help,
    // with the message naming the later word. An empty value after = is a format error, while a
    // bare --size lacks a value. A following option is not taken as a value, so --scene --headless
    // fails on --scene.
    const Case cases[] = {
        {{"--size", "540x960", "--size=720x1280"}, "--size is given twice"},
        {{"--headless", "--headless"}, "--headless is given twice"},
        {{"--help", "-h"}, "-h is given twice"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--size="}, "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not \"\""},
        {{"--size"}, "--size needs a value"},
        {{"--scene", "--headless"}, "--scene needs a value"},
        {{"--speed=2"}, "unknown option \"--speed\" (see --help)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace engine
