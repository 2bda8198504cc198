// The settings reader: limits that their type cannot hold are refused with a
// message naming the file and the key, before they reach a request.
#include <gtest/gtest.h>

#include "engine/app/settings.h"

using engine::Json;
using engine::Settings;

// Hands small JSON objects to Settings::Apply and checks whether it accepts them, what the error
// names and which values the settings hold afterwards. The checked fields keep their defaults when
// a value is refused or a key is left out. Each case starts from a fresh Settings, so nothing
// carries over from the one before.
TEST(SettingsTest, WebRequestLimitsMustBeNumbersTheirTypeHolds) {
    // 2e19 is just above the largest unsigned 64-bit value, about 1.8e19. The other rows cover
    // negative, fractional and zero values, and a string or a boolean in place of a number.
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
        // The pattern ends with an opening quote, so the message must go on to name a key inside
        // the section.
        EXPECT_NE(error.find("config.json: \"webRequests\": \""), std::string::npos) << error;
        EXPECT_EQ(s.webRequests.maxReplyBytes, engine::WebRequestSettings{}.maxReplyBytes);
    }
    Settings s;
    std::string error;
    // 4096.0 is written with a decimal point but is whole, so it is accepted, unlike 1.5 above.
    ASSERT_TRUE(s.Apply(Json::parse(R"({"webRequests": {"deadlineSeconds": 5, "maxReplyBytes": 4096.0}})"), "c", error))
        << error;
    EXPECT_EQ(s.webRequests.deadlineSeconds, 5);
    EXPECT_EQ(s.webRequests.maxReplyBytes, 4096u);
    EXPECT_EQ(s.webRequests.stallTimeoutSeconds, engine::WebRequestSettings{}.stallTimeoutSeconds);
}

TEST(SettingsTest, FrameBudgetTakesSixtyOrThirtyAndAStepOfTheLadder) {
    const struct {
        const char* text;
        bool ok;
        int fps;
        // The step is kept as text whichever way it is given: the number 3 is stored as "3".
        // Refused rows expect the defaults, 60 and "auto".
        const char* step;
    } cases[] = {
        {R"({"frameBudget": {"targetFps": 30}})", true, 30, "auto"},
        {R"({"frameBudget": {"step": 3}})", true, 60, "3"},
        {R"({"frameBudget": {"step": "no MSAA", "targetFps": 60}})", true, 60, "no MSAA"},
        {R"({"frameBudget": {"targetFps": 45}})", false, 60, "auto"},
        {R"({"frameBudget": {"targetFps": "60"}})", false, 60, "auto"},
        {R"({"frameBudget": {"step": 99}})", false, 60, "auto"},
        {R"({"frameBudget": {"step": "fastest"}})", false, 60, "auto"},
        {R"({"frameBudget": 60})", false, 60, "auto"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Settings s;
        std::string error;
        EXPECT_EQ(s.Apply(Json::parse(c.text), "config.json", error), c.ok) << error;
        if (!c.ok) {
            // Only the section name is looked for, because in the last row the section itself is a
            // number and there is no inner key to name.
            EXPECT_NE(error.find("config.json: \"frameBudget\""), std::string::npos) << error;
        }
        EXPECT_EQ(s.frameBudgetTargetFps, c.fps);
        EXPECT_EQ(s.frameBudgetStep, c.step);
    }
}
