// The game's part of the settings: read from the build settings and the
// --config file after the engine's own keys, then the environment overrides
// the addresses; a bad value refuses the load with the file and the key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/app/settings.h"
#include "engine/core/engine_context.h"
#include "src/online/online_settings.h"
#include "tests/support/scratch_dir.h"

using game::OnlineSettings;

// Each test writes its files into a scratch folder and loads them through the engine's Settings.
// Register comes after Reset and before any load, so that the game's keys are read along with the
// engine's. The address variables are cleared first because they would override whatever the files
// say.
class OnlineSettingsTest : public ::testing::Test {
protected:
    testsupport::ScratchDir scratch{"swishline-online-settings"};
    void SetUp() override {
        engine::EngineContext::Reset();
        OnlineSettings::Register();
        unsetenv("SWISHLINE_HIGHSCORES_BASE_URL");
        unsetenv("SWISHLINE_CONSENT_BASE_URL");
    }
    void TearDown() override {
        unsetenv("SWISHLINE_HIGHSCORES_BASE_URL");
        engine::EngineContext::Reset();
    }
    // Replaces a file of the same name. The stream is a temporary, so the text is on disk before
    // the path is returned.
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = scratch.Path() + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(OnlineSettingsTest, FilesInOrderThenTheEnvironment) {
    Write("settings.json",
          R"({"highScoresBaseUrl": "https://scores.example", "consentBaseUrl": "https://consent.example",
                              "links": {"URL_GAME": "https://game.example", "URL_YOUTUBE": "https://video.example"},
                              "windowIcon": "app_icon"})");
    // Names one link only, which shows that links merge one by one: URL_GAME changes and
    // URL_YOUTUBE keeps its value from settings.json.
    const std::string config = Write("config.json", R"({"links": {"URL_GAME": "https://other.example"}})");
    std::string error;
    ASSERT_TRUE(engine::Settings::Load(scratch.Path(), config, error)) << error;
    const OnlineSettings& s = OnlineSettings::Current();
    EXPECT_EQ(s.highScoresBaseUrl, "https://scores.example");
    EXPECT_EQ(s.Link("URL_GAME"), "https://other.example") << "the config file's link wins";
    EXPECT_EQ(s.Link("URL_YOUTUBE"), "https://video.example") << "the others stay";
    EXPECT_EQ(engine::Settings::Current().windowIcon, "app_icon")
        << "the engine's keys are read from the same file";

    // The variable is set before the load because the override is applied during it. Only the
    // scores address has one, so the consent address still comes from the file.
    setenv("SWISHLINE_HIGHSCORES_BASE_URL", "http://127.0.0.1:8080", 1);
    // With an empty config path only settings.json is read, and URL_GAME goes back to that file's
    // value instead of keeping the one from the earlier load.
    ASSERT_TRUE(engine::Settings::Load(scratch.Path(), "", error)) << error;
    EXPECT_EQ(OnlineSettings::Current().highScoresBaseUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(OnlineSettings::Current().consentBaseUrl, "https://consent.example");
    EXPECT_EQ(OnlineSettings::Current().Link("URL_GAME"), "https://game.example") << "a new load starts over";
}

TEST_F(OnlineSettingsTest, BadValuesRefuseTheLoadNamingTheFileAndKey) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Every text is valid JSON with a value of the wrong type, so it is the type check that
    // refuses it and not the parser.
    const Case cases[] = {
        {R"({"highScoresBaseUrl": 5})", "config.json: \"highScoresBaseUrl\" must be a string"},
        {R"({"consentBaseUrl": ["x"]})", "config.json: \"consentBaseUrl\" must be a string"},
        {R"({"links": "https://game.example"})", "config.json: \"links\" must be an object of addresses"},
        {R"({"links": {"URL_GAME": 1}})", "config.json: link \"URL_GAME\" must be a string"},
    };
    // An empty object gives nothing to refuse, so the error can only come from config.json.
    Write("settings.json", "{}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        // Write runs while the arguments are evaluated, so each load finds this case's text in
        // place of the last one's.
        EXPECT_FALSE(engine::Settings::Load(scratch.Path(), Write("config.json", c.text), error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}
