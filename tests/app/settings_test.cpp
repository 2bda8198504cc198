// The settings reader: limits that their type cannot hold are refused with a
// message naming the file and the key, before they reach a request.
#include <gtest/gtest.h>

#include "engine/app/settings.h"

using engine::Json;
using engine::Settings;

// Every bad document goes to Settings::Apply on fresh settings, which must refuse it, name the
// file and section in the error and leave maxReplyBytes at its default. One good document then
// shows that given keys are stored and an absent key keeps its default.
TEST(SettingsTest, WebRequestLimitsMustBeNumbersTheirTypeHolds) {
    // 2e19 lies above the largest unsigned 64-bit value, about 1.8e19, so it fails on range
    // although it is a whole number.
    const char* bad[] = {
        R"({"webRequests": {"maxReplyBytes": 2e19}})",     R"({"webRequests": {"maxReplyBytes": -1}})",
        R"({"webRequests": {"maxReplyBytes": 1.5}})",      R"({"webRequests": {"maxReplyBytes": "1MB"}})",
        R"({"webRequests": {"stallTimeoutSeconds": 0}})",  R"({"webRequests": {"connectTimeoutSeconds": -3}})",
        R"({"webRequests": {"deadlineSeconds": 0}})",      R"({"webRequests": {"deadlineSeconds": true}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        Settings s;
        std::string error;
        EXPECT_FALSE(s.Apply(Json::parse(text), "config.json", error));
        EXPECT_NE(error.find("config.json: \"webRequests\": \""), std::string::npos) << error;
        EXPECT_EQ(s.webRequests.maxReplyBytes, engine::WebRequestSettings{}.maxReplyBytes);
    }
    Settings s;
    std::string error;
    // 4096.0 has a decimal point but no fraction, so it must pass where 1.5 was refused.
    ASSERT_TRUE(s.Apply(Json::parse(R"({"webRequests": {"deadlineSeconds": 5, "maxReplyBytes": 4096.0}})"), "c", error))
        << error;
    EXPECT_EQ(s.webRequests.deadlineSeconds, 5);
    EXPECT_EQ(s.webRequests.maxReplyBytes, 4096u);
    EXPECT_EQ(s.webRequests.stallTimeoutSeconds, engine::WebRequestSettings{}.stallTimeoutSeconds);
}
