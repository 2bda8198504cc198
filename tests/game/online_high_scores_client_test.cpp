// HighScoresScript on the real HighScores screen (its prefab under a canvas)
// against a server on 127.0.0.1: overlapping fetches each redraw on their own
// reply, so the one that finishes last is what shows; and a submission goes
// out only with a player id, a key (environment or the data folder's file)
// and a count above the 25th.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/app/engine_types.h"
#include "engine/app/settings.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/asset.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "engine/storage/data_folder.h"
#include "engine/ui/ui_image.h"
#include "src/art/art_types.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/online/high_scores_script.h"
#include "src/online/online_settings.h"
#include "tests/game/main_scene_assets.h"
#include "tests/net/local_server.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace engine;
using game::HighScoresScript;
using game::MainScript;

const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";
const std::string kContents = "Canvas/AllParent/HighScores/HighScoresParent/Panel/ScrollArea/Contents";
const std::string kOutPlace = "Canvas/AllParent/HighScores/HighScoresParent/Panel/OutPlace";

/// 25 rows best first, the 25th scoring 10; `ownRow` (or none, -1) carries "ME12345678".
std::string Table(int ownRow) {
    // Row i scores 34 - i, so the rows run from 34 down to 10. Table(3) gives its fourth line as
    // "ME12345678,Name 3,31", while Table(-1) matches no row and leaves the player out of the
    // table altogether.
    std::string body;
    for (int i = 0; i < 25; ++i) {
        body += (i == ownRow ? std::string("ME12345678") : "P" + std::to_string(i)) + ",Name " + std::to_string(i) +
                "," + std::to_string(10 + 24 - i) + "\n";
    }
    return body;
}

// The server's handlers run on its own threads, while the scene, the client and the checks run on
// the test's thread. That is why posts sits behind the mutex and gets is atomic. The delays,
// tables and submit settings are plain members, so a test sets them before it causes the request
// that reads them. SetUp leaves the client idle: each test calls Init itself, once its tables are
// in place.
class HighScoresClientTest : public ::testing::Test {
protected:
    nettest::LocalServer server;
    std::mutex lock;
    std::vector<std::string> posts;
    std::atomic<int> gets{0};
    /// The table request number n (from 0) waits delays[n] ms and answers tables[n].
    std::vector<int> delays;
    std::vector<std::string> tables;
    /// What a submission gets back.
    int submitStatus = 200;
    std::string submitReply = "saved";
    testsupport::ScratchDir scratch{"swishline-hs"};
    std::string dataDir = scratch.Path();
    Scene* scene = nullptr;
    HighScoresScript* hs = nullptr;

    void SetUp() override {
        EngineContext::Reset();
        gametest::PrepareMainSceneAssets();
        // A key set in the shell that runs the tests would otherwise let the "no key" case send.
        unsetenv("SWISHLINE_HIGHSCORE_KEY");
        DataFolder::Override(dataDir);

        server.Http().Get("/games/highscores/get-scores.php", [this](const httplib::Request&, httplib::Response& res) {
            // The post-increment gives each request its own number even when two are in flight. A
            // request past the end of delays answers at once, and one past the end of tables gets
            // the last table again, so tables must hold at least one entry before any fetch.
            const size_t n = static_cast<size_t>(gets++);
            std::this_thread::sleep_for(std::chrono::milliseconds(n < delays.size() ? delays[n] : 0));
            res.set_content(n < tables.size() ? tables[n] : tables.back(), "text/plain");
        });
        server.Http().Post("/games/highscores/submit-score.php", [this](const httplib::Request& req, httplib::Response& res) {
            // Posts() reads the same vector from the test's thread.
            std::lock_guard<std::mutex> hold(lock);
            posts.push_back(req.body);
            res.status = submitStatus;
            res.set_content(submitReply, "text/plain");
        });
        server.Start();
        // Set before the scene is activated, so no component can start a request to another
        // address.
        game::OnlineSettings::Current().highScoresBaseUrl = server.Url("");

        Json doc;
        // The object names must add up to the paths in kContents and kOutPlace. PlayHost stands in
        // for the full controller here and holds the context whose save data carries the player
        // id.
        doc["objects"] = Json::parse(R"([
            {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [720, 1280]}],
             "children": [{"name": "AllParent", "children": [{"prefab": "ui/HighScores"}]}]},
            {"prefab": "game/HighScoresScriptObj"},
            {"name": "MainScriptObj", "components": [{"type": "PlayHost"}]}
        ])");
        std::vector<std::string> errors;
        auto built = SceneLoader::Build(doc, "high scores test", &errors);
        ASSERT_TRUE(built) << (errors.empty() ? "" : errors.front());
        // The raw pointer is taken before the scene manager receives ownership, because built is
        // empty after the move.
        scene = built.get();
        SceneManager::SetActiveScene(std::move(built));
        {
            LogCapture quiet;  // the back button looks for a controller this scene leaves out
            scene->ActivateLoaded();
        }
        hs = scene->FindByPath("HighScoresScriptObj")->GetComponent<HighScoresScript>();
        ASSERT_NE(hs, nullptr);
        SetPlayerId("ME12345678");
    }
    /// The save record's player id, which the client submits under and marks its own row by.
    void SetPlayerId(const std::string& id) {
        scene->FindByPath("MainScriptObj")->GetComponent<game::PlayHost>()->ctx.saveData.ywPlayerID = id;
    }
    void TearDown() override {
        EngineContext::Reset();
        unsetenv("SWISHLINE_HIGHSCORE_KEY");
    }

    /// Frames (requests, then the scene's routines) until `done`.
    bool Run(const std::function<bool()>& done) {
        // Each pass runs a scene frame before asking done, so the condition sees what that frame
        // changed. The result is false if pumping ended without the condition being met.
        return nettest::Pump([&] {
                   scene->Frame(1.0 / 60);
                   return done();
               }).done;
    }
    /// A few more frames, for a request that should not come.
    void Settle() {
        // A request that never comes can only be shown by waiting. The sleeps add at least 60 ms
        // of real time, which lets a wrongly sent submission reach the server's thread and be
        // counted.
        for (int i = 0; i < 30; ++i) {
            WebRequestSystem::Update();
            scene->Frame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    size_t Posts() {
        // The mutex is not recursive, so a caller must not hold it already.
        std::lock_guard<std::mutex> hold(lock);
        return posts.size();
    }
    // True only when the row exists, its label is switched on and the separate out-of-table place
    // is switched off. A row that has not been built yet counts as not shown.
    bool OwnRowShown(int row) {
        GameObject* label = scene->FindByPath(kContents + "/Row" + std::to_string(row) + "/YouLabel");
        return label && label->activeSelf() && !scene->FindByPath(kOutPlace)->activeSelf();
    }
};

TEST_F(HighScoresClientTest, OverlappingFetchesShowTheOneThatFinishesLast) {
    // The start-up fetch is slow and lists the player 4th; the screen's own
    // fetch answers at once without them.
    delays = {400, 0};
    tables = {Table(3), Table(-1)};
    hs->Init(0, "Zed");
    // The first fetch must have taken number 0 before the second is made. Otherwise the two could
    // swap numbers, and with them their delays and tables.
    ASSERT_TRUE(Run([&] { return gets == 1; }));
    hs->GetScores();
    // Table(-1) lacks the player, so the out-of-table place appearing proves that the quick second
    // reply was drawn while the first was still held back for its 400 ms.
    ASSERT_TRUE(Run([&] { return scene->FindByPath(kOutPlace)->activeSelf(); }));
    EXPECT_FALSE(OwnRowShown(3));
    EXPECT_EQ(hs->wwwYWHighScoresData->Url(), server.Url("/games/highscores/get-scores.php?id=12"));
    ASSERT_TRUE(Run([&] { return OwnRowShown(3); })) << "the later reply of the earlier fetch is drawn";
    EXPECT_EQ(hs->ywHighScoresArray[3][0], "ME12345678");
    EXPECT_EQ(gets, 2);
}

TEST_F(HighScoresClientTest, SubmissionNeedsAnIdAKeyAndACountAboveThe25th) {
    tables = {Table(-1)};  // the 25th scores 10
    hs->Init(0, "Zed");    // 0 is not above it: the start-up submission sends nothing
    // The loading sign going off marks the table as read. Submitting earlier would compare against
    // a minimum that has not come from the table yet.
    ASSERT_TRUE(Run([&] { return !hs->ywhsLoadingRound->activeSelf(); }));
    ASSERT_EQ(hs->ywHighScoresMinScoreVal, 10);

    // An empty sentKey means that nothing may be sent. A null log then means that no particular
    // message is expected.
    struct Case {
        const char* what;
        std::string id, envKey, fileKey;
        int score;
        const char* log;  ///< expected line when nothing is sent
        std::string sentKey;
    };
    // The 25th scores 10, so 10 is held back without a required message and 11 goes out. With both
    // keys present the environment's wins, and the line break ending the file's key must not reach
    // the request.
    const Case cases[] = {
        {"no player id", "", "EnvKey1234567890ABC", "", 50, "no player id yet", ""},
        {"no key", "ME12345678", "", "", 50, "no submission key", ""},
        {"equal to the 25th", "ME12345678", "EnvKey1234567890ABC", "", 10, nullptr, ""},
        {"key from the environment", "ME12345678", "EnvKey1234567890ABC", "FileKey123456789ABC", 11, nullptr,
         "EnvKey1234567890ABC"},
        {"key from the data folder", "ME12345678", "", "FileKey123456789ABC\n", 12, nullptr, "FileKey123456789ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPlayerId(c.id);
        // Both key sources are set afresh for each case, so a key left by the previous one cannot
        // decide the result.
        if (c.envKey.empty()) {
            unsetenv("SWISHLINE_HIGHSCORE_KEY");
        } else {
            setenv("SWISHLINE_HIGHSCORE_KEY", c.envKey.c_str(), 1);
        }
        std::filesystem::remove(dataDir + "/highscore.key");
        // The temporary stream closes at the end of the statement, so the key is on disk before
        // SubmitScore looks for it.
        if (!c.fileKey.empty()) std::ofstream(dataDir + "/highscore.key") << c.fileKey;
        const size_t before = Posts();
        LogCapture log;
        hs->SubmitScore(c.score, "Zed");
        if (c.sentKey.empty()) {
            Settle();
            EXPECT_EQ(Posts(), before);
            if (c.log) {
                EXPECT_TRUE(log.Contains(c.log));
            }
            continue;
        }
        // Waiting for the logged reply as well as the post lets this submission finish before the
        // next case changes the keys.
        ASSERT_TRUE(Run([&] { return Posts() == before + 1 && log.Contains("YW Debug: saved"); }));
        // Locked only after Run has returned, since its condition calls Posts(), which takes the
        // same mutex.
        std::lock_guard<std::mutex> hold(lock);
        EXPECT_EQ(posts.back(), "secretKey=" + c.sentKey + "&playerName=Zed&gameScore=" + std::to_string(c.score) +
                                    "&gameId=12&uid=ME12345678&pl=2");
        // The key may travel in the request body but must not show up in any log line.
        for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(c.sentKey), std::string::npos) << line;
    }
}

TEST_F(HighScoresClientTest, TheServicesAnswerToASubmissionIsLoggedAsOneLineWithItsReason) {
    tables = {Table(-1)};
    hs->Init(0, "Zed");
    ASSERT_TRUE(Run([&] { return !hs->ywhsLoadingRound->activeSelf(); }));
    setenv("SWISHLINE_HIGHSCORE_KEY", "EnvKey1234567890ABC", 1);
    struct Case {
        int status;
        std::string reply;
        std::string line;  ///< the whole logged line: no escaped line break at its end
    };
    // A 200 logs the reply alone, while other statuses put the HTTP status line first. Only the
    // reply's first line is kept, so "bad score\r\nsecond line\n" ends at "bad score", and an
    // empty reply adds no colon after the status.
    const Case cases[] = {
        {200, "ok: best score 11\n", "YW Debug: ok: best score 11"},
        {403, "wrong key\n", "YW Debug: HTTP/1.1 403 Forbidden: wrong key"},
        {400, "bad score\r\nsecond line\n", "YW Debug: HTTP/1.1 400 Bad Request: bad score"},
        {500, "", "YW Debug: HTTP/1.1 500 Internal Server Error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The previous case ended only once its reply was logged, so no handler is still reading
        // these two.
        submitStatus = c.status;
        submitReply = c.reply;
        LogCapture log;
        hs->SubmitScore(11, "Zed");
        ASSERT_TRUE(Run([&] { return log.Contains("YW Debug: "); }));
        size_t found = 0;
        for (const std::string& line : log.Lines()) {
            if (line.rfind("YW Debug: ", 0) == 0) {
                EXPECT_EQ(line, c.line);
                ++found;
            }
        }
        // The wait above stops at the first matching line, and the count then catches a reply
        // split over several.
        EXPECT_EQ(found, 1u);
    }
}

}  // namespace
