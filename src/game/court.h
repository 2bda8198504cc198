// Court: the five balls in the scene (their bodies, transforms and fire
// effects, one shared material), the ball designs, and the arena's effects —
// the basket's fire and perfect bursts and the chain lights, which show the
// menu look (left lights only) or the game look (all lights).
// Depends on: engine/core, engine/physics (Rigidbody), engine/render
// (MeshRenderer, ParticleSystem, Texture), game/GameContext.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "src/game/game_constants.h"
#include "src/game/game_context.h"

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class Texture;
class Transform;
}  // namespace engine

namespace game {

class Court {
public:
    /// The five game balls' bodies and transforms (found at start-up), by slot.
    const std::array<engine::Rigidbody*, 5>& Bodies() const { return ballsRigidbodyArray; }
    const std::array<engine::Transform*, 5>& Balls() const { return ballsTransformArray; }
    /// The ball designs' textures, as the scene lists them.
    const std::vector<std::shared_ptr<engine::Texture>>& Designs() const { return ballsTextures; }

    void Wire(GameContext& context) { ctx = &context; }
    /// Start-up: the balls (inactive until EnableBallsInvoke, 2 s later).
    void InitBalls();
    /// Start-up: the arena's effects, with the menu look.
    void InitArena();
    /// Activates the five ball objects.
    void EnableBallsInvoke();
    /// The player's ball design (or a random one) on the balls' shared material.
    void SetBallForPlayer();
    /// All chain lights in a game, the left ones only in the menus.
    void SetGameLights(bool inGame);
    /// Shows or hides the arena's decoration (hidden while the ball selection covers the screen).
    void ShowArena(bool on);
    /// A new game: no ball burns, and the basket's fire is out.
    void PutOutFires();
    void SetBallFire(int ball, bool on);
    /// Whether ball `ball` (0..4), just seen by the floor volume, came down there (PlayRules::ComesDown).
    bool BallComesDown(int ball) const;
    void PlayBasketFire(bool on);
    void PlayBasketPerfect();

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("ballsSharedMaterialRenderer", &Court::ballsSharedMaterialRenderer);
        visit("ballsRigidbodyArray", &Court::ballsRigidbodyArray);
        visit("ballsTransformArray", &Court::ballsTransformArray);
        visit("ballFireParticles", &Court::ballFireParticles);
        visit("ballsTextures", &Court::ballsTextures);
        visit("levelParentObj", &Court::levelParentObj);
        visit("basketFireParticle", &Court::basketFireParticle);
        visit("basketPerfectParticle", &Court::basketPerfectParticle);
        visit("chainLightsFullParticle", &Court::chainLightsFullParticle);
        visit("chainLightsOnlyLeftParticle", &Court::chainLightsOnlyLeftParticle);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("EnableBallsInvoke", &Court::EnableBallsInvoke);
    }

private:
    engine::MeshRenderer* ballsSharedMaterialRenderer = nullptr;
    std::array<engine::Rigidbody*, 5> ballsRigidbodyArray{};
    std::array<engine::Transform*, 5> ballsTransformArray{};
    std::array<engine::ParticleSystem*, 5> ballFireParticles{};
    /// Set in the scene: the sixteen ball designs.
    std::vector<std::shared_ptr<engine::Texture>> ballsTextures;
    engine::GameObject* levelParentObj = nullptr;
    engine::ParticleSystem *basketFireParticle = nullptr, *basketPerfectParticle = nullptr,
                           *chainLightsFullParticle = nullptr, *chainLightsOnlyLeftParticle = nullptr;
    /// A ball or arena object was missing at start-up.
    bool off = false;

    Peer<GameContext> ctx;
};

}  // namespace game
