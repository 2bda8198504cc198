// Stats: the seven lifetime rows built from one template row, the time
// played and its display form.
#include "src/progress/stats.h"

#include "engine/core/checked_number.h"
#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "src/game/scene_lookup.h"
#include "src/ui/components/extension_methods.h"

#include <cmath>

namespace game {

using engine::GameObject;
using engine::Require;

namespace {
// Builds the rows once at start-up, keeps pointers to their texts, and refills them from the save
// record whenever the screen is opened. StatsInit has to run before the texts are set; if it
// fails, `off` makes the refill do nothing. Time played takes a separate path:
// CalculateCommonStats moves whole seconds from the game clock into the record, and FormatTime
// turns the total into text.
constexpr const char* kContentPath = "Canvas/AllParent/Stats/BG/Group/Content";
// The order is tied to the values array in SetTextsInStatsScreen; index 6, the time, is filled
// separately because it needs formatting.
constexpr std::array<const char*, 7> kTitles = {
    "PERFECT DUNKS :",     "THROWS :",     "DUNKS :", "MISSED :", "BEST (ENDLESS) :",
    "BEST (TIME TRIAL) :", "TIME PLAYED :"};

engine::Text* TextOn(GameObject* go, const std::string& what) {
    return Require(Require(go, what)->GetComponent<engine::Text>(), "Text on " + what);
}
}  // namespace

void Stats::Wire(GameContext& context) {
    ctx = &context;
}

void Stats::StatsInit() {
    off = !RunStartStep("Stats", [&] {
        const std::string templatePath = std::string(kContentPath) + "/Title0";
        GameObject* rowTemplate = ObjectAt(templatePath);
        auto* content = Require(dynamic_cast<engine::RectTransform*>(rowTemplate->transform()->parent()),
                                std::string(kContentPath) + " (a UI rectangle)");
        statsUITitlesArray[0] = TextOn(rowTemplate, templatePath);
        statsUIValuesArray[0] = TextOn(GameObject::Find(templatePath + "/Value"), templatePath + "/Value");
        // Row 0 is the template itself, so only rows 1 to 6 are cloned.
        for (int k = 1; k < 7; ++k) {
            GameObject* row = GameObject::Instantiate(rowTemplate, content, false);
            // Renamed before GetPath is called, so the paths handed to TextOn tell the rows apart.
            row->name = "Title" + std::to_string(k);
            ExtensionMethods::SetAnchoredPositionY(
                Require(dynamic_cast<engine::RectTransform*>(row->transform()), "row rectangle"),
                -65.0f * static_cast<float>(k));
            statsUITitlesArray[static_cast<size_t>(k)] = TextOn(row, row->transform()->GetPath());
            engine::Transform* value = row->transform()->Find("Value");
            // A missing Value child is passed on as null, so that it meets the same Require check
            // as the other objects.
            statsUIValuesArray[static_cast<size_t>(k)] =
                TextOn(value ? value->gameObject : nullptr, row->transform()->GetPath() + "/Value");
        }
        // The last row sits at -65 * 6 = -390, and 460 reaches 70 beyond that; a change of row
        // count or spacing affects this number too.
        ExtensionMethods::SetSizeDeltaY(content, 460);
    });
}

void Stats::SetTextsInStatsScreen() {
    if (off) return;
    const SaveSystem& saveData = ctx->saveData;
    for (size_t i = 0; i < kTitles.size(); ++i) statsUITitlesArray[i]->SetText(kTitles[i]);
    const int values[6] = {saveData.perfectDunks, saveData.totalThrows, saveData.totalDunks,
                           saveData.totalMissed,  saveData.bestEndless, saveData.bestTimeTrial};
    for (size_t i = 0; i < 6; ++i) statsUIValuesArray[i]->SetText(std::to_string(values[i]));
    statsUIValuesArray[6]->SetText(FormatTime(saveData.timePlayed));
}

void Stats::GoToStats() {
    SetTextsInStatsScreen();
    ctx->SwitchScreen(SCREENS::Stats);
}

// Only whole seconds are added, and the fraction stays for the next call. With 10 already saved
// and the clock at 12.7, floor(2.7) adds 2 and 12 is remembered; at 15.2, floor(3.2) adds 3, so
// the total is 15 and nothing was dropped. The sum saturates instead of overflowing.
void Stats::CalculateCommonStats() {
    // The game clock as a 32-bit float, as the record has always counted it.
    const float t = static_cast<float>(engine::Time::time);
    ctx->saveData.timePlayed = engine::SaturatingAdd(
        ctx->saveData.timePlayed, static_cast<int>(std::floor(t - static_cast<float>(timeAlreadySaved))));
    timeAlreadySaved = static_cast<int>(t);
}

// 3725 gives "1h 2m 5s" and 7205 gives "2h 5s". Hours are not wrapped into days, so 90000 starts
// with "25h".
std::string Stats::FormatTime(int curTime) {
    if (curTime <= 0) return "- -";
    std::string hours = curTime >= 3600 ? std::to_string(curTime / 3600) + "h " : "";
    const int m = (curTime / 60) % 60;
    std::string minutes = m != 0 ? std::to_string(m) + "m " : "";
    const int s = curTime % 60;
    std::string seconds = s != 0 ? std::to_string(s) + "s" : "";
    return hours + minutes + seconds;
}

}  // namespace game
