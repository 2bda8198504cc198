// TermScript: spring-open, hold, shrink-away pop-up of a short text.
// Depends on: engine/core, engine/ui, engine/render.
#include "src/ui/components/term_script.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/type_builder.h"
#include "engine/render/particle_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

// Runs a pop-up label through spring-open, hold and shrink, with all phases sharing
// bounceActualSize. showTerm sets the text, activates the object and starts bounce; bounceInvoke
// repeats until the size settles, then schedules zoomOutInvoke, which shrinks the label and
// deactivates it. The scheduled steps only change the number, and Update copies it to the
// transform each frame.
void TermScript::FindReferences() {
    if (referencesFound) return;
    // Set before the lookups, so a missing label or burst is logged once and not searched for
    // again; the users of both pointers check for null.
    referencesFound = true;
    rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    thisText = gameObject->GetComponent<engine::Text>();
    if (!thisText) engine::Log::Error("TermScript on " + transform()->GetPath() + ": no Text on the display");
    engine::Transform* parent = transform()->parent();
    engine::Transform* burst = parent ? parent->Find("ParticleParent/Particle") : nullptr;
    particleObjSystem = burst ? burst->gameObject->GetComponent<engine::ParticleSystem>() : nullptr;
    if (!particleObjSystem) {
        engine::Log::Error("TermScript on " + transform()->GetPath() +
                           ": no particle system at ParticleParent/Particle");
    }
}

void TermScript::ApplyScale() {
    engine::Transform* t = transform();
    t->localScale.x = bounceActualSize;
    t->localScale.y = bounceActualSize;
}

void TermScript::Awake() {
    FindReferences();
    ApplyScale();
}

void TermScript::Update() {
    ApplyScale();
}

void TermScript::showTerm(const std::string& textVal) {
    FindReferences();
    // Both steps must stop here, because bounce cancels only the spring; a shrink left over from
    // the previous term would work against the new opening.
    cancelInvokes();
    if (thisText) thisText->SetText(textVal);
    ApplyScale();
    gameObject->SetActive(true);
    bounce(1);
    if (particleObjSystem) particleObjSystem->Play();
}

void TermScript::bounce(int sizeEnd) {
    CancelInvoke("bounceInvoke");
    bounceEnd = sizeEnd;
    bounceActualSize = 0;
    // The small starting change feeds the first step. With the default shares and an end of 1, the
    // sizes run 0.406, 0.887, 1.221: the carried-over change pushes the third step past the target
    // before it swings back.
    bounceSizeAdd = 0.01f;
    InvokeRepeating("bounceInvoke", 0.2f, 0.025f);
}

void TermScript::bounceInvoke() {
    const float change =
        (static_cast<float>(bounceEnd) - bounceActualSize) * bounceConvert + bounceSizeAdd * bounceAccel;
    bounceActualSize += change;
    bounceSizeAdd = change;
    // The change includes the carried-over part, so passing through the target at speed does not
    // count as settled.
    if (std::abs(change) < 0.0001f) {
        CancelInvoke("bounceInvoke");
        // The one-second first delay is the hold; after it the shrink steps follow every 0.025
        // seconds.
        InvokeRepeating("zoomOutInvoke", 1.0f, 0.025f);
    }
}

void TermScript::zoomOutInvoke() {
    // From a settled size of about 1, six steps lead to about 0.1 and the seventh falls below
    // zero, ending the shrink.
    bounceActualSize -= 0.15f;
    if (bounceActualSize < 0) {
        // Clamped so that a negative scale never mirrors the label.
        bounceActualSize = 0;
        CancelInvoke("zoomOutInvoke");
        gameObject->SetActive(false);
    }
}

void TermScript::cancelInvokes() {
    CancelInvoke("bounceInvoke");
    CancelInvoke("zoomOutInvoke");
}

// The method names registered here must match the strings given to InvokeRepeating and
// CancelInvoke.
void TermScript::Reflect() {
    engine::RegisterType<TermScript>()
        .Field("rectTransform", &TermScript::rectTransform)
        .Field("thisText", &TermScript::thisText)
        .Field("particleObjSystem", &TermScript::particleObjSystem)
        .Field("bounceEnd", &TermScript::bounceEnd)
        .Field("bounceAccel", &TermScript::bounceAccel)
        .Field("bounceConvert", &TermScript::bounceConvert)
        .Field("bounceActualSize", &TermScript::bounceActualSize)
        .Field("bounceSizeAdd", &TermScript::bounceSizeAdd)
        .Method("bounceInvoke", &TermScript::bounceInvoke)
        .Method("zoomOutInvoke", &TermScript::zoomOutInvoke);
}

}  // namespace game
