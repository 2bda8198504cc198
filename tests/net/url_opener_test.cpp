// Link opening in a headless run: which addresses pass the scheme filter and
// what is logged. No link is ever handed to the system here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/url_opener.h"

using engine::LogCapture;
using engine::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::SetHeadless(true);
        UrlOpener::SetStoreSchemes({"market", "itms-apps"});
    }
    LogCapture log;
};

TEST_F(UrlOpenerTest, OnlyWebAndStoreAddressesAreAccepted) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"http://example.com/", true},
        {"https://example.com/privacy?lang=en#top", true},
        {"HTTPS://Example.com", true},
        {"market://details?id=com.example.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"sh -c 'rm -rf ~'", false},
        {"https://example.com/a b", false},         // raw space: not one address
        {"https://example.com/\nrm -rf ~", false},  // line break inside
        {"http:example.com", false},                // no host
        {"https:///path", false},
        {"market:", false},
        {"mailto:someone@example.com", false},
        {"//example.com", false},
        {"example.com", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        log.Clear();
        EXPECT_EQ(UrlOpener::IsAllowed(c.url), c.accepted);
        EXPECT_EQ(UrlOpener::Open(c.url), c.accepted);
        EXPECT_EQ(log.Contains("open url: " + c.url), c.accepted);
        EXPECT_EQ(log.Contains("url refused"), !c.accepted);
    }
}

TEST_F(UrlOpenerTest, StoreSchemesFollowTheSetting) {
    UrlOpener::SetStoreSchemes({"Amzn", "not a scheme"});
    EXPECT_EQ(UrlOpener::StoreSchemes(), std::vector<std::string>{"amzn"});
    EXPECT_TRUE(log.Contains("ignoring bad scheme name"));
    EXPECT_TRUE(UrlOpener::Open("amzn://apps/android?p=com.example"));
    EXPECT_FALSE(UrlOpener::Open("market://details?id=com.example"));
    EXPECT_TRUE(UrlOpener::Open("https://example.com"));  // web addresses always pass
}

// A settings file cannot turn a local or script scheme into a store scheme.
TEST_F(UrlOpenerTest, LocalSchemesNeverBecomeStoreSchemes) {
    UrlOpener::SetStoreSchemes({"market", "file", "JavaScript", "data", "intent"});
    EXPECT_EQ(UrlOpener::StoreSchemes(), std::vector<std::string>{"market"});
    for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<b>x</b>",
                            "intent://scan/#Intent;scheme=zxing;end", "FILE:///etc/passwd"}) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(UrlOpener::Open(url));
    }
    EXPECT_TRUE(log.Contains("it opens local content"));
}

// A desktop has no store app: a store link opens the store's web page for
// the same item, in one log line that names both.
TEST_F(UrlOpenerTest, StoreLinksOpenTheirWebPageOnADesktop) {
    struct Case {
        std::string url, page;
    };
    const std::vector<Case> cases = {
        {"market://details?id=com.yw.swishline", "https://play.google.com/store/apps/details?id=com.yw.swishline"},
        {"market://search?q=pub:YW+Games", "https://play.google.com/store/search?q=pub:YW+Games"},
        {"MARKET://dev?id=42", "https://play.google.com/store/apps/dev?id=42"},
        {"itms-apps://apps.apple.com/app/id123", "https://apps.apple.com/app/id123"},
        {"https://example.com/", ""},
        {"market:", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlOpener::StoreWebPage(c.url), c.page);
        if (c.page.empty() || !UrlOpener::IsAllowed(c.url)) continue;
        log.Clear();
        EXPECT_TRUE(UrlOpener::Open(c.url));
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0], "open url: " + c.url + " (a desktop has no app store: opening " + c.page + ")");
    }
}

}  // namespace
