// FPS: per-frame rates averaged over an interval of game time.
#include "src/ui/components/fps.h"

#include <cstdio>

#include "engine/core/content_error.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_builder.h"
#include "engine/ui/text.h"

namespace game {

void FPS::Start() {
    timeLeft = updateInterval;
    textComp =
        engine::Require(gameObject->GetComponent<engine::Text>(), "Text of FPS on " + transform()->GetPath());
}

void FPS::Update() {
    const float dt = engine::Time::deltaTime;
    // A frame without game time (time scale 0) has no rate: it is not counted.
    if (dt <= 0) return;
    timeLeft -= dt;
    accum += engine::Time::timeScale / dt;
    frames += 1;
    if (timeLeft <= 0) {
        char number[32];
        std::snprintf(number, sizeof number, "%.2f", accum / frames);
        if (textComp) textComp->SetText(static_cast<const std::string&>(prefixForDebug) + "  " + number);
        timeLeft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

void FPS::Reflect() {
    engine::RegisterType<FPS>()
        .Field("updateInterval", &FPS::updateInterval)
        .Field("timeLeft", &FPS::timeLeft)
        .Field("accum", &FPS::accum)
        .Field("frames", &FPS::frames)
        .Field("textComp", &FPS::textComp)
        .Static("prefixForDebug", FPS::prefixForDebug);
}

}  // namespace game
