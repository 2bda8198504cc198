// FPS: a frame-rate counter label showing the mean of the per-frame rates
// over each half second of game time. The console switches it on and off.
// Depends on: engine/core (Time), engine/ui (Text).
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/engine_context.h"

namespace engine {
class Text;
}

namespace game {

/// The run-wide label prefix of every FPS counter (an engine context service).
struct FpsPrefix {
    std::string prefixForDebug;
};

class FPS : public engine::Behaviour {
    ENGINE_COMPONENT(FPS, engine::Behaviour)
public:
    FPS() = default;
    FPS(const FPS&) = default;

    /// Seconds of game time between updates of the label.
    float updateInterval = 0.5f;
    /// Game time left until the next update, seconds.
    float timeLeft = 0;
    /// Sum of per-frame rates since the last update.
    float accum = 0;
    /// Frames counted since the last update.
    float frames = 0;
    /// The own label.
    engine::Text* textComp = nullptr;
    /// Text put before the number.
    static constexpr engine::ServiceField<FpsPrefix, &FpsPrefix::prefixForDebug> prefixForDebug{};

    /// Takes the label; the first update comes after updateInterval.
    void Start() override;
    /// Counts this frame's rate (frames per real second); shows the mean when the interval is over.
    void Update() override;

    /// Publishes the fields.
    static void Reflect();
};

}  // namespace game
