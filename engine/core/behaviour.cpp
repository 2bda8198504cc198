// Behaviour: scheduled calls and coroutines, forwarded to the owning scene.
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Forwards timed calls and coroutines to the scene of the behaviour's object; nothing is queued
// here. Without a scene, starting something logs an error and does nothing, while cancelling or
// asking stays silent.
Scene* SceneOf(const Behaviour* b, const char* what) {
    Scene* s = b->gameObject ? b->gameObject->scene : nullptr;
    if (!s) Log::Error(std::string(what) + ": behaviour " + b->TypeName() + " is not on an object in a scene");
    return s;
}

}  // namespace

void Behaviour::Invoke(const std::string& methodName, float delay) {
    // The negative period marks a call that does not repeat.
    if (Scene* s = SceneOf(this, "Invoke")) s->Schedule(this, methodName, delay, -1.0);
}

void Behaviour::InvokeRepeating(const std::string& methodName, float first, float period) {
    if (Scene* s = SceneOf(this, "InvokeRepeating")) s->Schedule(this, methodName, first, period);
}

void Behaviour::CancelInvoke(const std::string& methodName) {
    if (gameObject && gameObject->scene) gameObject->scene->Cancel(this, &methodName);
}

void Behaviour::CancelInvoke() {
    // Null in place of a method name means every pending call of this behaviour.
    if (gameObject && gameObject->scene) gameObject->scene->Cancel(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& methodName) const {
    return gameObject && gameObject->scene && gameObject->scene->IsScheduled(this, methodName);
}

void Behaviour::StartCoroutine(Coroutine routine) {
    // Without a scene the routine is destroyed on return with none of its body run, because a
    // Coroutine starts suspended.
    if (Scene* s = SceneOf(this, "StartCoroutine")) s->StartRoutine(this, std::move(routine));
}

void Behaviour::StopAllCoroutines() {
    if (gameObject && gameObject->scene) gameObject->scene->StopRoutines(this);
}

}  // namespace engine
