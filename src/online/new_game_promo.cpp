// NewGamePromo: hides its waiting views at start and opens the store links.
#include "src/online/new_game_promo.h"

#include "engine/core/game_object.h"
#include "engine/core/type_builder.h"
#include "src/online/high_scores_script.h"
#include "src/online/online_types.h"
#include "src/online/rating.h"

namespace game {

// Switches off the listed child views at start, skipping those the scene lacks, and leads both
// button handlers to one store link through Rating.
void NewGamePromo::Start() {
    for (const char* child : {"Loading", "Loading/TimeoutAbortBtn", "Loading/ErrorText", "BGBlack", "GoToMoreGamesStore"}) {
        if (engine::Transform* t = transform()->Find(child)) t->gameObject->SetActive(false);
    }
}

void NewGamePromo::OnClickMoreGamesStore() { Rating::OpenLink("URL_GMG_STORE"); }

void NewGamePromo::OnClickGMGBtn() { OnClickMoreGamesStore(); }

void NewGamePromo::Reflect() {
    engine::RegisterType<NewGamePromo>()
        .Method("OnClickMoreGamesStore", &NewGamePromo::OnClickMoreGamesStore)
        .Method("OnClickGMGBtn", &NewGamePromo::OnClickGMGBtn);
}

// Registers both online components; a new one needs its Reflect call added here.
void RegisterOnlineTypes() {
    NewGamePromo::Reflect();
    HighScoresScript::Reflect();
}

}  // namespace game
