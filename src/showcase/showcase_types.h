// Registration of the showcase scene's own behaviours (ShowcaseMirror,
// ShowcaseMotion, ShowcaseBlurToggle). The app calls it after the engine's
// module registrations so `--scene showcase` loads.
// Depends on: engine/core (type_builder.h), engine/render.
#pragma once

namespace game {

/// Registers the showcase behaviours; call once at start-up.
void RegisterShowcaseTypes();

}  // namespace game
