// How loudly failed requests are reported: once per kind and host, and one
// explaining line for an address no server can answer.
#include "engine/net/failure_notes.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FailureNotesTest, HostsAndPlaceholders) {
    struct Case {
        const char* url;
        const char* host;
        bool placeholder;
    };
    // HostOf drops the user part, port, path and final dot and lowers the case, but keeps the
    // brackets of an IPv6 address. The last two rows are near misses: a placeholder is matched by
    // whole labels, not by how the text begins.
    const Case cases[] = {
        {"https://consent.ywgames.example/getconfig/pubvendors", "consent.ywgames.example", true},
        {"http://user:pw@Scores.Example.COM:8080/x?id=1", "scores.example.com", true},
        {"https://a.invalid.", "a.invalid", true},
        {"http://127.0.0.1:9/games", "127.0.0.1", false},
        {"http://[::1]:8080/", "[::1]", false},
        {"https://examples.com/", "examples.com", false},
        {"https://scores.example.community/", "scores.example.community", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureNotes::HostOf(c.url), c.host) << c.url;
        EXPECT_EQ(FailureNotes::IsPlaceholderHost(FailureNotes::HostOf(c.url)), c.placeholder) << c.url;
    }
}

TEST(FailureNotesTest, TheSameFailureIsToldOnce) {
    // One instance serves the whole test because it remembers what it has told; the order of the
    // calls below decides each result.
    FailureNotes notes;
    const std::string refused = "Failed to connect to 127.0.0.1 port 9 after 1004 ms: Couldn't connect to server";
    EXPECT_EQ(notes.OnFailure("http://127.0.0.1:9/a", refused).level, LogLevel::Warning);
    EXPECT_EQ(notes.OnFailure("http://127.0.0.1:9/b",
                              "Failed to connect to 127.0.0.1 port 9 after 998 ms: Couldn't connect to server")
                  .level,
              LogLevel::Detail)
        << "only the numbers differ: the same kind";
    EXPECT_EQ(notes.OnFailure("http://127.0.0.1:9/a", "HTTP 503").level, LogLevel::Warning) << "another kind";
    EXPECT_EQ(notes.OnFailure("http://10.0.0.1/a", refused).level, LogLevel::Warning) << "another host";

    // A placeholder host is only Detail even on its first failure, as the explanation carries the
    // news instead.
    const FailureNotes::Note first = notes.OnFailure("https://consent.ywgames.example/x", "Could not resolve host");
    // ASSERT stops the test here if there is no explanation, since the next line dereferences it.
    ASSERT_TRUE(first.explanation);
    EXPECT_NE(first.explanation->find("consent.ywgames.example is a placeholder"), std::string::npos);
    EXPECT_EQ(first.level, LogLevel::Detail);
    EXPECT_FALSE(notes.OnFailure("https://consent.ywgames.example/y", "Could not resolve host").explanation);
    // An ordinary new host would get a Warning; this one gets neither that nor a second
    // explanation, because the explanation is given once per instance, not per host.
    const FailureNotes::Note other = notes.OnFailure("https://scores.ywgames.example/x", "Could not resolve host");
    EXPECT_FALSE(other.explanation) << "one line tells of every placeholder host";
    EXPECT_EQ(other.level, LogLevel::Detail);
}

}  // namespace
}  // namespace engine
