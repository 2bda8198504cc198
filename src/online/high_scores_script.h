// HighScoresScript: the online top 25 on "HighScoresScriptObj". It fetches
// the table at start-up and whenever the high-score screen opens, submits the
// player's lifetime perfect dunks after the first good fetch and after every
// game, and draws the table: medals for the first three, the player's own row
// green and marked, or an extra row under the table with an estimated rank.
// Depends on: engine/core (behaviour, coroutines), engine/net (WebRequest),
// engine/ui (Text, UiImage, RectTransform), HighScoresReply, PlayHost (the save
// record's player id), GameConstants (THIS_GAME_ID), DebugLog.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/math_types.h"
#include "src/online/high_scores_script_reply.h"

namespace engine {
class RectTransform;
class Text;
class Texture;
class WebRequest;
}  // namespace engine

namespace game {

class HighScoresScript : public engine::Behaviour {
    ENGINE_COMPONENT(HighScoresScript, engine::Behaviour)
public:
    HighScoresScript() = default;
    HighScoresScript(const HighScoresScript&) = default;

    static constexpr int TOTAL_SCORES_COUNT = HighScoresReply::TOTAL_SCORES_COUNT;
    static constexpr float ROW_HEIGHT = 80;
    static constexpr float ROW_SPACING = 2;

    bool initalScoreSubmitted = false;
    int scoreToSubmit = 0;
    std::string playerNameString;
    std::string phpGetScoresUrl;
    std::array<HighScoresReply::Row, TOTAL_SCORES_COUNT> ywHighScoresArray{};
    std::vector<std::string> ywHighScoresTempArray;
    bool ywHighScoresGetError = false;
    int ywHighScoresMinScoreVal = 0;
    /// The most recent table request.
    std::shared_ptr<engine::WebRequest> wwwYWHighScoresData;
    engine::RectTransform* ywhsPanelRectTrans = nullptr;
    engine::Vector2 ywhsPanelRectOffsetMin{0};
    engine::GameObject* ywhsScrollAreaObj = nullptr;
    engine::RectTransform* ywhsScrollContentsRectTrans = nullptr;
    engine::GameObject *ywhsErrorText = nullptr, *ywhsLoadingRound = nullptr;
    std::array<engine::GameObject*, TOTAL_SCORES_COUNT> ywhsRowsObjArray{};
    std::array<engine::Text*, TOTAL_SCORES_COUNT> ywhsNamesTextArray{}, ywhsScoresTextArray{};
    engine::Transform* ywhsYouLabelTrans = nullptr;
    engine::GameObject* ywhsOutPlaceRowObj = nullptr;
    engine::Text *ywhsOutPlaceRankText = nullptr, *ywhsOutPlaceNameText = nullptr, *ywhsOutPlaceScore = nullptr;
    /// The score column's width as the scene gives it (row 0's "Score"): the
    /// least a score gets; a wider score widens its column to the left.
    float scoreColumnMinWidth = 0;
    /// Medal pictures for ranks 1 to 3, set in the scene.
    std::array<std::shared_ptr<engine::Texture>, 3> medalImagesArray{};

    /// Forms phpGetScoresUrl from the high-score server's base address.
    void Awake() override;

    /// Start-up: the value and name to submit, the 25 rows, the first fetch.
    void Init(int scoreVal, const std::string& nameVal);
    /// After a game: the value and name to submit, then the submission.
    void SubmitScore(int scoreVal, const std::string& nameVal);
    /// Starts a fetch of the table.
    void GetScores();
    /// One fetch: the request, its reply read into the table, the redraw.
    engine::Coroutine GetHighScores();
    /// One submission, when the value beats the table's 25th score.
    engine::Coroutine SubmitHighScore();
    /// Draws the table, the player's row or the extra row, or the error text.
    void RefreshHighScoresGui();
    /// The estimated rank of the extra row, in decimal.
    std::string CalculateOutPlaceRank() const;

    static void Reflect();

private:
    /// The value and the name to submit ("Player" for an empty name).
    void SetPlayer(int scoreVal, const std::string& nameVal);
    /// The scene lookups and the 24 clones of row 0; a tap on the error text fetches again.
    void BuildRows();
    /// A row's score in full, as received, and its name beside it: the score's
    /// column widens to the text when it must, the name's place (and the YOU
    /// marker when given) moves left by as much, and the name is cut with "…".
    void FitRow(engine::Text* name, const std::string& nameValue, engine::Text* score,
                const std::string& scoreValue, engine::Transform* marker = nullptr) const;
};

}  // namespace game
