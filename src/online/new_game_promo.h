// NewGamePromo: the more-games component on "Canvas/AllParent/MoreGames";
// its buttons open the store's search for the maker's other games.
#pragma once

#include "engine/core/behaviour.h"

namespace game {

class NewGamePromo : public engine::Behaviour {
    ENGINE_COMPONENT(NewGamePromo, engine::Behaviour)
public:
    NewGamePromo() = default;
    NewGamePromo(const NewGamePromo&) = default;

    /// Hides the loading and error views nothing shows again.
    void Start() override;
    /// Opens the store's search for the maker's games.
    void OnClickMoreGamesStore();
    /// The same, for the promo's own button.
    void OnClickGMGBtn();

    static void Reflect();
};

}  // namespace game
