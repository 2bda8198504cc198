// HighScoresScript: the rows, the two requests and the drawing of the table.
#include "src/online/high_scores_script.h"

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "engine/net/web_request.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/utf8.h"
#include "src/game/game_constants.h"
#include "src/game/play_host.h"
#include "src/game/scene_lookup.h"
#include "src/online/online_settings.h"
#include "src/ui/components/extension_methods.h"

namespace game {

using engine::GameObject;
using engine::Require;

namespace {

// Two coroutines share this object's fields. GetHighScores asks for the table, stores the rows and
// the 25th score when the reply is good, and redraws on success and failure alike. SubmitHighScore
// compares the stored value with that 25th score and posts it only when it is higher; it never
// redraws. Awake must form the address, and BuildRows must find the scene objects, before the
// first fetch, since the fetch uses both from its first steps. After that a redraw only refills
// the same 25 rows.
constexpr const char* kRoot = "HighScoresParent/";
constexpr const char* kContents = "HighScoresParent/Panel/ScrollArea/Contents/";
// 80 + 2 = 82 units from one row to the next. The clones' positions, the height of the scroll
// contents and the room made for the extra row depend on it together.
constexpr float kRowPitch = HighScoresScript::ROW_HEIGHT + HighScoresScript::ROW_SPACING;
// Alpha is given as a share of 255: about 0.47 here and 0.35 for the other rows. Each successful
// redraw writes one of the two colours to every row, so a row the player has left loses its green.
const engine::Color kOwnRowColor{0, 1, 0, 120.0f / 255.0f};
const engine::Color kRowColor{0, 0, 0, 90.0f / 255.0f};

engine::Text* TextAt(const std::string& path) { return ComponentAt<engine::Text>(path); }

/// The player id of this run's save record; empty before the second launch
/// or in a scene without the play host.
std::string PlayerId() {
    // The host is looked up on each call and nothing is cached, so a submission or redraw sees the
    // id the save record holds at that moment.
    GameObject* host = GameObject::Find("MainScriptObj");
    const PlayHost* play = host ? host->GetComponent<PlayHost>() : nullptr;
    return play ? play->ctx.saveData.ywPlayerID : std::string();
}

engine::RectTransform* RectOf(GameObject* go, const std::string& what) {
    return Require(dynamic_cast<engine::RectTransform*>(go->transform()), "RectTransform on " + what);
}

/// The x extent of `t` in its parent's space.
engine::Vector2 SpanInParent(engine::Transform* t) {
    // The cast gives null for a plain Transform, and the span is then (0, 0).
    auto* rect = dynamic_cast<engine::RectTransform*>(t);
    if (!rect) return engine::Vector2(0);
    const engine::Rect r = rect->rect();
    // The rectangle's edges are relative to its own position: at x = 50 with edges -20 and 30 the
    // span is 30 to 80. Scale and rotation are not taken into account.
    return {t->localPosition.x + r.xMin(), t->localPosition.x + r.xMax()};
}

/// Shows `value` as plain text on one line; a text wider than `width` (its
/// rectangle's, unless less is free) loses characters from its end and ends
/// in "…", so a long name never runs into what stands beside it.
void SetFittedText(engine::Text* text, const std::string& value, float width = -1) {
    // The full text goes in first because preferredWidth measures what the component currently
    // holds.
    text->SetText(value);
    if (width < 0) width = SpanInParent(text->transform()).y - SpanInParent(text->transform()).x;
    if (width <= 0 || text->preferredWidth() <= width) return;
    std::string cut = value;
    while (!cut.empty()) {
        // The shortening works on `cut`, which never contains the ellipsis, so each try adds just
        // one: "Alexander" becomes "Alexande…", then "Alexand…". If nothing else fits, the lone
        // "…" stays.
        engine::PopUtf8(cut);
        text->SetText(cut + "\u2026");
        if (text->preferredWidth() <= width) return;
    }
}

}  // namespace

// The fetch address is formed once, here. SubmitHighScore reads the base address again for each
// post, so a later settings change reaches submissions but not fetches.
void HighScoresScript::Awake() {
    phpGetScoresUrl = OnlineSettings::Current().highScoresBaseUrl +
                      "/games/highscores/get-scores.php?id=" + std::to_string(GameConstants::THIS_GAME_ID);
}

// Both values stay until the next call. They feed the submission and also the extra row under the
// table, even when nothing is sent.
void HighScoresScript::SetPlayer(int scoreVal, const std::string& nameVal) {
    scoreToSubmit = scoreVal;
    playerNameString = nameVal.empty() ? "Player" : nameVal;
}

// The order matters: the player's values must be in place for the submission that follows the
// first good fetch, and the rows must exist because GetHighScores switches their parent objects at
// once.
void HighScoresScript::Init(int scoreVal, const std::string& nameVal) {
    SetPlayer(scoreVal, nameVal);
    BuildRows();
    StartCoroutine(GetHighScores());
}

// The table on screen does not change here; a new score appears in it only after a later fetch.
void HighScoresScript::SubmitScore(int scoreVal, const std::string& nameVal) {
    SetPlayer(scoreVal, nameVal);
    StartCoroutine(SubmitHighScore());
}

void HighScoresScript::GetScores() { StartCoroutine(GetHighScores()); }

// Meant to run once per scene: a second run would clone another 24 rows under the same names and
// add a second listener to the error text.
void HighScoresScript::BuildRows() {
    const std::string root = kRoot;
    ywhsPanelRectTrans = RectAt(root + "Panel");
    // The panel's original lower edge. Redraws start from this copy and not from the current
    // value, so repeated redraws cannot lift the panel further and further.
    ywhsPanelRectOffsetMin = ywhsPanelRectTrans->offsetMin();
    ywhsScrollAreaObj = ObjectAt(root + "Panel/ScrollArea");
    ywhsScrollContentsRectTrans = RectAt(root + "Panel/ScrollArea/Contents");
    ywhsErrorText = ObjectAt(root + "Panel/ErrorText");
    // With the service down the player need not leave the screen to try again.
    Require(ywhsErrorText->GetComponent<engine::Button>(), "Button on " + root + "Panel/ErrorText")
        ->onClick.AddListener(this, [this] { GetScores(); });
    ywhsLoadingRound = ObjectAt(root + "LoadingRound");
    GameObject* row0 = ObjectAt(std::string(kContents) + "Row0");
    // Read before FitRow first resizes this column; afterwards the scene's own width could no
    // longer be recovered from it.
    scoreColumnMinWidth = RectAt(std::string(kContents) + "Row0/Score")->sizeDelta().x;
    ywhsYouLabelTrans = ObjectAt(std::string(kContents) + "YouLabel")->transform();
    ywhsOutPlaceRowObj = ObjectAt(root + "Panel/OutPlace");
    ywhsOutPlaceRankText = TextAt(root + "Panel/OutPlace/Row/Rank/Text");
    ywhsOutPlaceNameText = TextAt(root + "Panel/OutPlace/Row/Name");
    ywhsOutPlaceScore = TextAt(root + "Panel/OutPlace/Row/Score");

    // 25 rows at pitch 82, less the last gap.
    ExtensionMethods::SetSizeDeltaY(ywhsScrollContentsRectTrans,
                                    TOTAL_SCORES_COUNT * kRowPitch - ROW_SPACING);
    // Row 0 is both the first row and the template. It keeps its medal and particle, so each clone
    // starts with the full set of children that the steps below look up and then adjust or remove.
    for (int i = 0; i < TOTAL_SCORES_COUNT; ++i) {
        GameObject* row = row0;
        const std::string rowPath = std::string(kContents) + "Row" + std::to_string(i);
        if (i >= 1) {
            row = GameObject::Instantiate(row0, row0->transform()->parent(), false);
            // The medal, name and score lookups further down search by path, so the clone needs
            // its own name before them.
            row->name = "Row" + std::to_string(i);
            ExtensionMethods::SetAnchoredPositionY(RectOf(row, rowPath), -kRowPitch * static_cast<float>(i));
            // Ranks 1 to 3 are shown by medals, so only the later rows need a number: index 3
            // shows "4".
            if (i >= 3) {
                engine::Transform* rank = Require(row->transform()->Find("Rank/Text"), rowPath + "/Rank/Text");
                Require(rank->gameObject->GetComponent<engine::Text>(), "Text on " + rowPath + "/Rank/Text")
                    ->SetText(std::to_string(i + 1));
            }
            // Only row 0 keeps its medal sparkle.
            GameObject::Destroy(
                Require(row->transform()->Find("Rank/Medal/Particle"), rowPath + "/Rank/Medal/Particle")->gameObject);
        }
        // All three arrays share the index of ywHighScoresArray, so a redraw can pair data and
        // widgets by `i` alone.
        ywhsRowsObjArray[static_cast<size_t>(i)] = row;
        engine::RectTransform* name = RectOf(Require(row->transform()->Find("Name"), rowPath + "/Name")->gameObject,
                                             rowPath + "/Name");
        // Fixes the left edge of the name. FitRow later moves only the right edge, and this one
        // stays put.
        name->SetOffsetMin({102, name->offsetMin().y});
        GameObject* medal = Require(row->transform()->Find("Rank/Medal"), rowPath + "/Rank/Medal")->gameObject;
        if (i < 3) {
            ComponentAt<engine::UiImage>(rowPath + "/Rank/Medal")->sprite = medalImagesArray[static_cast<size_t>(i)];
        } else {
            GameObject::Destroy(medal);
        }
        ywhsNamesTextArray[static_cast<size_t>(i)] = TextAt(rowPath + "/Name");
        ywhsScoresTextArray[static_cast<size_t>(i)] = TextAt(rowPath + "/Score");
    }
}

engine::Coroutine HighScoresScript::GetHighScores() {
    ywhsErrorText->SetActive(false);
    ywhsLoadingRound->SetActive(true);
    ywhsScrollAreaObj->SetActive(false);
    ywhsOutPlaceRowObj->SetActive(false);

    // This routine reads only its own request: when fetches overlap, each
    // redraws on its own reply and the last to finish is what shows.
    auto request = engine::WebRequest::Get(phpGetScoresUrl);
    // The member is replaced by every new fetch; the local `request` still refers to this
    // routine's own one after the wait.
    wwwYWHighScoresData = request;
    co_await request->Send();

    // On a failed request the rows and the 25th score of the last good fetch stay in place, so a
    // later submission is still compared with them.
    if (request->isNetworkError || request->isHttpError) {
        ywHighScoresGetError = true;
        DebugLog("High scores not fetched: " + request->error, "normal");
    } else {
        HighScoresReply::Parsed reply = HighScoresReply::Parse(request->text());
        // The lines are kept even when the reply is rejected, while the rows and the 25th score
        // below change only together and only from a valid reply.
        ywHighScoresTempArray = reply.lines;
        if (!reply.ok) {
            ywHighScoresGetError = true;
            DebugLog("High scores not read: " + reply.error, "normal");
        } else {
            ywHighScoresArray = reply.rows;
            ywHighScoresGetError = false;
            ywHighScoresMinScoreVal = reply.minScore;
            // The start-up submission waits for this point so that it is compared with a real 25th
            // score. The flag records that it was started, not that it succeeded; later fetches do
            // not repeat it.
            if (!initalScoreSubmitted) {
                StartCoroutine(SubmitHighScore());
                initalScoreSubmitted = true;
            }
        }
    }
    // Reached on every outcome. The first lines of this routine hid the table and showed the
    // loading sign, and this call is what takes the sign away again.
    RefreshHighScoresGui();
}

engine::Coroutine HighScoresScript::SubmitHighScore() {
    // A tie is not sent: with a 25th score of 40, 40 stops here and 41 goes on. Before any good
    // fetch the limit is 0, so a count of zero is never sent.
    if (scoreToSubmit <= ywHighScoresMinScoreVal) co_return;
    // A first launch has no player id yet: a submission under the empty id
    // would merge every new player into one row. A later launch submits the
    // same lifetime count under the id the save record gets.
    const std::string playerId = PlayerId();
    if (playerId.empty()) {
        DebugLog("High score not submitted: no player id yet", "normal");
        co_return;
    }
    // Read for each submission, so a key file added while the game runs is picked up by the next
    // one.
    const std::string key = OnlineSettings::HighScoreKey();
    if (key.empty()) {
        DebugLog("High score not submitted: no submission key (SWISHLINE_HIGHSCORE_KEY or highscore.key)",
                             "normal");
        co_return;
    }
    // The form is filled before the wait, so a SetPlayer call made while the post is under way
    // does not alter it.
    auto request = engine::WebRequest::PostForm(
        OnlineSettings::Current().highScoresBaseUrl + "/games/highscores/submit-score.php",
        {{"secretKey", key},
         {"playerName", playerNameString},
         {"gameScore", std::to_string(scoreToSubmit)},
         {"gameId", std::to_string(GameConstants::THIS_GAME_ID)},
         {"uid", playerId},
         {"pl", "2"}});
    co_await request->Send();
    if (request->isNetworkError) {
        DebugLog(request->error, "normal");
    } else if (request->isHttpError) {
        // The service says why it refused on the first line of its body ("wrong key").
        const std::string body = request->text();
        // Without a line break find_first_of gives npos and substr takes the whole body; an empty
        // body leaves just the request's error in the log.
        const std::string reason = body.substr(0, body.find_first_of("\r\n"));
        DebugLog(request->error + (reason.empty() ? "" : ": " + reason), "normal");
    } else {
        DebugLog(request->text(), "normal");
    }
}

void HighScoresScript::RefreshHighScoresGui() {
    if (ywHighScoresGetError) {
        ywhsScrollAreaObj->SetActive(false);
        ywhsErrorText->SetActive(true);
        ywhsLoadingRound->SetActive(false);
        ywhsOutPlaceRowObj->SetActive(false);
        return;
    }
    ywhsScrollAreaObj->SetActive(true);
    ywhsErrorText->SetActive(false);
    ywhsLoadingRound->SetActive(false);
    // Hidden first and shown again only on a match, because the player may have dropped out of the
    // table since the last redraw.
    ywhsYouLabelTrans->gameObject->SetActive(false);

    bool found = false;
    const std::string ownId = PlayerId();
    for (size_t i = 0; i < ywHighScoresArray.size(); ++i) {
        const HighScoresReply::Row& row = ywHighScoresArray[i];
        auto* background =
            Require(ywhsRowsObjArray[i]->GetComponent<engine::UiImage>(), "Image on " + ywhsRowsObjArray[i]->name);
        // An empty id is nobody's: on a first launch the player's own id is empty too.
        if (!row[0].empty() && row[0] == ownId) {
            found = true;
            background->color = kOwnRowColor;
            // The marker must be under this row before FitRow runs: FitRow compares its span with
            // the name's, and the two are comparable only in the same parent's space.
            ywhsYouLabelTrans->SetParent(ywhsRowsObjArray[i]->transform(), false);
            ywhsYouLabelTrans->SetAsFirstSibling();
            ywhsYouLabelTrans->gameObject->SetActive(true);
            // Scrolls towards the player's row with some room above it: for i = 10 the contents
            // move to 80 * 9 = 720, while that row lies 820 down.
            ExtensionMethods::SetAnchoredPositionY(ywhsScrollContentsRectTrans,
                                                   ROW_HEIGHT * (static_cast<float>(i) - 1));
            FitRow(ywhsNamesTextArray[i], row[1], ywhsScoresTextArray[i], row[2], ywhsYouLabelTrans);
        } else {
            background->color = kRowColor;
            FitRow(ywhsNamesTextArray[i], row[1], ywhsScoresTextArray[i], row[2]);
        }
    }
    if (found) {
        ywhsOutPlaceRowObj->SetActive(false);
        ywhsPanelRectTrans->SetOffsetMin(ywhsPanelRectOffsetMin);
        return;
    }
    ywhsOutPlaceRankText->SetText(CalculateOutPlaceRank());
    // The extra row shows the local name and count, not anything the service returned, and it gets
    // no marker.
    FitRow(ywhsOutPlaceNameText, playerNameString, ywhsOutPlaceScore, std::to_string(scoreToSubmit));
    ywhsOutPlaceRowObj->SetActive(true);
    // Raises the panel's lower edge by one row pitch to make room for the extra row: a saved y of
    // 100 becomes 182. The found case above puts the saved value back.
    ywhsPanelRectTrans->SetOffsetMin(ywhsPanelRectOffsetMin + engine::Vector2(0, kRowPitch));
}

void HighScoresScript::FitRow(engine::Text* name, const std::string& nameValue, engine::Text* score,
                              const std::string& scoreValue, engine::Transform* marker) const {
    // The row's right-hand side, from the right edge: the score's margin and
    // its column, right-aligned digits. The name's place reaches 10 units into
    // the scene's column and stops 10 units before the first digit of a wider
    // score; the marker stands 10 units left of the column or of those digits.
    constexpr float kGap = 10;
    // The score goes first because its measured width decides where the name and the marker may
    // stand.
    score->SetText(scoreValue);
    auto* scoreRect = RectOf(score->gameObject, "Score");
    const float textWidth = std::ceil(score->preferredWidth());
    // With a scene width of 120, a text of 90 keeps 120 and one of 150 gets 150. Starting from the
    // scene's width, not the current one, lets a widened column shrink again on a later redraw.
    const float width = std::max(scoreColumnMinWidth, textWidth);
    scoreRect->SetSizeDelta({width, scoreRect->sizeDelta().y});
    const float right = scoreRect->anchoredPosition().x;
    const float columnLeft = std::min(right - scoreColumnMinWidth, right - textWidth - kGap);
    auto* nameRect = RectOf(name->gameObject, "Name");
    // With the right edge at -20 and a scene column of 120, a 90-wide score ends the name at
    // min(-130, -120) = -130; a 150-wide score ends it at min(-130, -180) = -180.
    nameRect->SetOffsetMax({std::min(right - scoreColumnMinWidth + kGap, right - textWidth - kGap),
                            nameRect->offsetMax().y});
    // A negative value makes SetFittedText measure the name's rectangle, whose right edge was just
    // moved.
    float free = -1;
    if (marker) {
        auto* markerRect = Require(dynamic_cast<engine::RectTransform*>(marker), "RectTransform on YouLabel");
        ExtensionMethods::SetAnchoredPositionX(markerRect, columnLeft - kGap);
        // The marker stands over the end of the name's place: the name stops short of it.
        const engine::Vector2 span = SpanInParent(name->transform());
        // For a name spanning 102 to 500 and a marker starting at 450, the free width is min(398,
        // 450 - 8 - 102) = 340; the 8 is the gap before the marker.
        free = std::max(0.0f, std::min(span.y - span.x, SpanInParent(marker).x - 8 - span.x));
    }
    SetFittedText(name, nameValue, free);
}

// With a 25th score of 100, a count of 98 gives 27 + 2 * 16 = 59. A count above 100 that is not in
// the fetched table yet gives 26.
std::string HighScoresScript::CalculateOutPlaceRank() const {
    return std::to_string(HighScoresReply::OutPlaceRank(ywHighScoresMinScoreVal, scoreToSubmit));
}

// The strings are the names by which fields are reached from outside the class, so renaming a
// member must leave its string as it is.
void HighScoresScript::Reflect() {
    engine::RegisterType<HighScoresScript>()
        .Field("medalImagesArray", &HighScoresScript::medalImagesArray)
        .Field("scoreColumnMinWidth", &HighScoresScript::scoreColumnMinWidth)
        .Field("initalScoreSubmitted", &HighScoresScript::initalScoreSubmitted)
        .Field("scoreToSubmit", &HighScoresScript::scoreToSubmit)
        .Field("playerNameString", &HighScoresScript::playerNameString)
        .Field("phpGetScoresUrl", &HighScoresScript::phpGetScoresUrl)
        .Field("ywHighScoresArray", &HighScoresScript::ywHighScoresArray)
        .Field("ywHighScoresTempArray", &HighScoresScript::ywHighScoresTempArray)
        .Field("ywHighScoresGetError", &HighScoresScript::ywHighScoresGetError)
        .Field("ywHighScoresMinScoreVal", &HighScoresScript::ywHighScoresMinScoreVal)
        .Field("ywhsPanelRectTrans", &HighScoresScript::ywhsPanelRectTrans)
        .Field("ywhsPanelRectOffsetMin", &HighScoresScript::ywhsPanelRectOffsetMin)
        .Field("ywhsScrollAreaObj", &HighScoresScript::ywhsScrollAreaObj)
        .Field("ywhsScrollContentsRectTrans", &HighScoresScript::ywhsScrollContentsRectTrans)
        .Field("ywhsErrorText", &HighScoresScript::ywhsErrorText)
        .Field("ywhsLoadingRound", &HighScoresScript::ywhsLoadingRound)
        .Field("ywhsRowsObjArray", &HighScoresScript::ywhsRowsObjArray)
        .Field("ywhsNamesTextArray", &HighScoresScript::ywhsNamesTextArray)
        .Field("ywhsScoresTextArray", &HighScoresScript::ywhsScoresTextArray)
        .Field("ywhsYouLabelTrans", &HighScoresScript::ywhsYouLabelTrans)
        .Field("ywhsOutPlaceRowObj", &HighScoresScript::ywhsOutPlaceRowObj)
        .Field("ywhsOutPlaceRankText", &HighScoresScript::ywhsOutPlaceRankText)
        .Field("ywhsOutPlaceNameText", &HighScoresScript::ywhsOutPlaceNameText)
        .Field("ywhsOutPlaceScore", &HighScoresScript::ywhsOutPlaceScore);
}

}  // namespace game
