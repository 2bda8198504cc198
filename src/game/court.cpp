// Court: the balls, the ball designs and the arena's effects.
// Depends on: engine/core, engine/physics, engine/render, game/scene_lookup.
#include "src/game/court.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "src/game/play_rules.h"
#include "src/game/scene_lookup.h"

namespace game {

namespace {

// Finds the balls and the arena's effects at start-up, then switches them on request. InitBalls
// leaves the balls inactive and schedules their activation, while InitArena ends by setting the
// menu lights. The pointers begin as null and can stay so when a lookup fails, so later methods
// test them or go through Play and Stop, which skip null. One index means the same ball in the
// body, transform and fire arrays.
void Play(engine::ParticleSystem* p) {
    if (p) p->Play();
}
void Stop(engine::ParticleSystem* p) {
    if (p) p->Stop();
}

}  // namespace

void Court::InitBalls() {
    off = !RunStartStep("Court", [&] {
        // All five balls share this material: a design set on it shows on every ball.
        ballsSharedMaterialRenderer = ComponentAt<engine::MeshRenderer>("BallsParent/0/ballMesh");
        for (int i = 0; i < GameConstants::TOTAL_INGAME_BALLS; ++i) {
            const std::string path = "BallsParent/" + std::to_string(i);
            ballsRigidbodyArray[i] = ComponentAt<engine::Rigidbody>(path);
            ballsTransformArray[i] = ballsRigidbodyArray[i]->transform();
            ballFireParticles[i] = ComponentAt<engine::ParticleSystem>(path + "/FireParticle");
            ballsTransformArray[i]->gameObject->SetActive(false);
        }
    });
    // Until then no ball exists in the physics world.
    ctx->Invoke("EnableBallsInvoke", 2.0f);
}

void Court::InitArena() {
    if (!RunStartStep("Court", [&] {
            levelParentObj = ObjectAt("LevelParent");
            basketFireParticle =
                ComponentAt<engine::ParticleSystem>("BasketRingJoint/basketRing/FireParticle");
            basketPerfectParticle =
                ComponentAt<engine::ParticleSystem>("BasketRingJoint/basketRing/PerfectParticle");
            chainLightsFullParticle =
                ComponentAt<engine::ParticleSystem>("LevelParent/Particles/ChainLightsFull");
            chainLightsOnlyLeftParticle =
                ComponentAt<engine::ParticleSystem>("LevelParent/Particles/ChainLightsOnlyLeft");
        })) {
        // Only ever raised here, so a failure recorded by InitBalls is kept; InitBalls assigns the
        // flag outright and therefore has to run first.
        off = true;
    }
    SetGameLights(false);
}

// InitBalls schedules this method by a string and EachMethod publishes the same string, so a
// rename has to change them together.
void Court::EnableBallsInvoke() {
    for (engine::Transform* ball : ballsTransformArray) {
        if (ball) ball->gameObject->SetActive(true);
    }
}

void Court::SetBallForPlayer() {
    if (!ballsSharedMaterialRenderer) return;
    const SaveSystem& saveData = ctx->saveData;
    std::shared_ptr<engine::Texture> texture;
    if (saveData.randomBallEnabled == 1) {
        if (!ballsTextures.empty()) {
            // The index is valid only if Range leaves out its upper bound: with 16 textures the
            // last index is 15. One pick serves all five balls through their shared material.
            texture = ballsTextures[static_cast<size_t>(
                engine::Random::Range(0, static_cast<int>(ballsTextures.size())))];
        }
    } else if (saveData.curSelectedBall >= 0 &&
               saveData.curSelectedBall < static_cast<int>(ballsTextures.size())) {
        texture = ballsTextures[static_cast<size_t>(saveData.curSelectedBall)];
    } else if (!ballsTextures.empty()) {
        // The ball selection repairs the saved value when it opens; until then the balls show design 0 too.
        DebugLog("saved ball design " + std::to_string(saveData.curSelectedBall) +
                     " does not exist; design 0 shown",
                 "error");
        // Only the display falls back: with 16 designs a saved 16 or -1 shows design 0, and the
        // saved value is left as it is.
        texture = ballsTextures[0];
    }
    // With no designs, or a null entry in the list, the balls keep their present texture.
    if (!texture) return;
    if (auto shared = ballsSharedMaterialRenderer->sharedMaterial()) {
        shared->SetMainTexture(texture);
    } else {
        ballsSharedMaterialRenderer->material()->SetMainTexture(texture);
    }
}

void Court::ShowArena(bool on) {
    if (levelParentObj) levelParentObj->SetActive(on);
}

void Court::SetGameLights(bool inGame) {
    if (inGame) {
        Play(chainLightsFullParticle);
        Stop(chainLightsOnlyLeftParticle);
    } else {
        Stop(chainLightsFullParticle);
        Play(chainLightsOnlyLeftParticle);
    }
}

void Court::PutOutFires() {
    // Covers the balls' fires; the basket's own fire is switched through PlayBasketFire.
    for (engine::ParticleSystem* fire : ballFireParticles) Stop(fire);
}

void Court::SetBallFire(int ball, bool on) {
    if (ball < 0 || ball >= GameConstants::TOTAL_INGAME_BALLS) return;
    (on ? Play : Stop)(ballFireParticles[static_cast<size_t>(ball)]);
}

bool Court::BallComesDown(int ball) const {
    if (ball < 0 || ball >= GameConstants::TOTAL_INGAME_BALLS) return false;
    const engine::Rigidbody* body = ballsRigidbodyArray[static_cast<size_t>(ball)];
    // The null test comes first, so velocity is read only from a body that exists. A slot without
    // a body counts as come down, while an index out of range does not.
    return !body || PlayRules::ComesDown(!body->useGravity, body->velocity().y);
}

void Court::PlayBasketFire(bool on) {
    (on ? Play : Stop)(basketFireParticle);
}

void Court::PlayBasketPerfect() {
    Play(basketPerfectParticle);
}

}  // namespace game
