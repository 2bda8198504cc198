// Stats: the statistics screen — seven lifetime rows built at start-up from
// one template row — and the time played, added to the save record at each
// save moment of a game from the game clock.
// Depends on: engine/ui (Text, RectTransform), ui/ExtensionMethods, game/GameContext.
#pragma once

#include <array>
#include <string>

#include "src/game/game_context.h"

namespace engine {
class Text;
}

namespace game {


class Stats {
public:
    /// The template row or its content was missing at start-up.
    bool Off() const { return off; }

    void Wire(GameContext& context);
    /// Start-up: the seven rows from the template "Title0".
    void StatsInit();
    void SetTextsInStatsScreen();
    void GoToStats();
    /// Adds the game time since the last addition to the record's time played.
    void CalculateCommonStats();
    /// Seconds as "1h 2m 3s" (parts that are zero left out), "- -" for none.
    static std::string FormatTime(int curTime);

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("timeAlreadySaved", &Stats::timeAlreadySaved);
        visit("statsUITitlesArray", &Stats::statsUITitlesArray);
        visit("statsUIValuesArray", &Stats::statsUIValuesArray);
    }

private:
    std::array<engine::Text*, 7> statsUITitlesArray{}, statsUIValuesArray{};
    /// The game clock (whole seconds) at the last addition to the time played.
    int timeAlreadySaved = 0;
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
