// UiTouchPoint: where a player would touch a UI element — the screen pixel
// at the centre of its rectangle as its root canvas lays it out. Scenario
// scripts tap there, and so does the render benchmark driving the game.
// Depends on: engine/core, engine/ui.
#pragma once

namespace engine {

class GameObject;

/// The centre of `object`'s rectangle in screen pixels (origin bottom-left);
/// false when it is inactive, has no canvas, or lies off the screen.
bool UiTouchPoint(GameObject* object, float& x, float& y);

}  // namespace engine
