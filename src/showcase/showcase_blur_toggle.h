// ShowcaseBlurToggle: switches a camera's BlurEffect on and off on a timer,
// the way menus blur the game behind them.
// Depends on: engine/core, engine/render (BlurEffect).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/render/blur_effect.h"

namespace game {

class ShowcaseBlurToggle : public engine::Behaviour {
    ENGINE_COMPONENT(ShowcaseBlurToggle, engine::Behaviour)
public:
    ShowcaseBlurToggle() = default;
    ShowcaseBlurToggle(const ShowcaseBlurToggle& other) = default;

    /// The effect switched (by its object's path).
    engine::BlurEffect* target = nullptr;
    /// Seconds sharp, then seconds blurred, repeating.
    float sharpSeconds = 4;
    float blurredSeconds = 2;

    void Update() override;
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(target); }

private:
    float clock = 0;
};

}  // namespace game
