// BallScript: shadow, roll and contact sounds of a play ball.
// Depends on: engine/core, engine/physics, engine/render, game/PlayHost.
#include "src/game/ball_script.h"

#include <algorithm>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "src/game/play_host.h"
#include "src/game/scene_lookup.h"

namespace game {

// Links a ball's physics body to what the player sees and hears. Start has to find the body, mesh,
// shadow and controller first, since the later callbacks read them. In Update a downward ray
// places the shadow, and ShadowSpread turns the ray's length into one factor that both fades and
// widens it: 1 unit or less gives 0, 4.5 gives 0.5, and 6.6 or more stays at 0.8, which leaves a
// fifth of the alpha. FixedUpdate rolls the mesh, and contacts go out as events.
float BallScript::ShadowSpread(float distance) {
    return std::clamp((distance - 1.0f) / 7.0f, 0.0f, 0.8f);
}

void BallScript::Start() {
    thisRigidbody = engine::Require(gameObject->GetComponent<engine::Rigidbody>(),
                                    "Rigidbody on " + transform()->GetPath());
    innerMeshTransform = engine::Require(transform()->Find("ballMesh"), transform()->GetPath() + "/ballMesh");
    engine::Transform* parent =
        engine::Require(transform()->parent(), "the parent of ball " + transform()->GetPath());
    const std::string shadowName = "shadow" + gameObject->name;
    thisBallShadowTrans = engine::Require(parent->Find(shadowName), parent->GetPath() + "/" + shadowName);
    engine::Transform* shadowMesh = engine::Require(parent->Find(shadowName + "/ballShadowMesh"),
                                                    parent->GetPath() + "/" + shadowName + "/ballShadowMesh");
    thisBallShadowRend = engine::Require(shadowMesh->gameObject->GetComponent<engine::Renderer>(),
                                         "Renderer on " + shadowMesh->GetPath());
    // Saved before Update first overwrites the material's colour; fading an already faded value
    // would shrink the alpha further every frame.
    thisBallShadowColor = thisBallShadowRend->material()->color();
    mainScriptComp = ComponentAt<PlayHost>("MainScriptObj");
    innerMeshTransform->SetLocalEulerAngles({static_cast<float>(engine::Random::Range(0, 360)),
                                             static_cast<float>(engine::Random::Range(0, 360)),
                                             static_cast<float>(engine::Random::Range(0, 360))});
}

void BallScript::Update() {
    if (!thisRigidbody || !thisBallShadowTrans) return;
    engine::RaycastHit hit;
    // A miss within 100 units leaves the shadow where and as it last was.
    if (!engine::Physics::Raycast(thisRigidbody->position(), -engine::axis::up, 100.0f, layerMaskGround, hit))
        return;
    thisBallShadowTrans->SetPosition(hit.point);
    thisBallShadowTrans->SetUp(hit.normal);
    const float k = ShadowSpread(hit.distance);
    engine::Color c = thisBallShadowColor;
    c.a *= 1.0f - k;
    thisBallShadowRend->material()->SetColor(c);
    // At k = 0.5 the shadow is 1.5 times as wide and has half its alpha; y stays 1 because that
    // axis points along the ground's normal.
    thisBallShadowTrans->localScale = {1 + k, 1, 1 + k};
}

void BallScript::FixedUpdate() {
    if (!thisRigidbody || !innerMeshTransform) return;
    if (thisRigidbody->speed() > 0.05f) {
        const engine::Vector3 v = thisRigidbody->velocity();
        // The axis is level and at right angles to the motion: a velocity of 2 along x turns the
        // mesh -3 degrees about z in each physics step. World space is needed because the mesh's
        // own axes turn with it.
        innerMeshTransform->Rotate(engine::Vector3(v.z * 1.5f, 0, v.x * -1.5f), engine::Space::World);
    }
}

void BallScript::OnCollisionEnter(const engine::Collision& collision) {
    if (!mainScriptComp || !collision.gameObject) return;
    const std::string& other = collision.gameObject->name;
    if (other == "CubeBottom") {
        // Speed 15 sends 0.5; below 1.2 the value is held at 0.04, and from 30 up at 1.
        mainScriptComp->ctx.events.ballCollided.Emit(std::clamp(thisRigidbody->speed() / 30.0f, 0.04f, 1.0f));
    } else if (other == "basketRing" || other == "colGroup2") {
        mainScriptComp->ctx.events.ballHitBasket.Emit();
    }
}

void BallScript::Reflect() {
    engine::RegisterType<BallScript>()
        .Field("layerMaskGround", &BallScript::layerMaskGround)
        .Field("thisRigidbody", &BallScript::thisRigidbody)
        .Field("innerMeshTransform", &BallScript::innerMeshTransform)
        .Field("thisBallShadowTrans", &BallScript::thisBallShadowTrans)
        .Field("thisBallShadowRend", &BallScript::thisBallShadowRend)
        .Field("thisBallShadowColor", &BallScript::thisBallShadowColor)
        .Field("mainScriptComp", &BallScript::mainScriptComp);
}

}  // namespace game
