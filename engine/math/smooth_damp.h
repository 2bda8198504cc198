// Smooth-damp: the critically damped easing step used for every eased value
// of the game (screen transitions, camera glides, sliders, the keyboard).
// Depends on: math_types.h.
#pragma once

#include <limits>

#include "engine/math/math_types.h"

namespace engine {

inline constexpr float kUnlimitedSpeed = std::numeric_limits<float>::infinity();

/// One step from `current` towards `target`; `velocity` is read and written
/// back. Never overshoots: a step that would pass the target lands on it with
/// zero velocity. `maxSpeed` limits the distance considered to maxSpeed × time.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// The same on angles in degrees: takes the shorter way across the 0/360 seam.
/// The result is not wrapped (it lands on current + the shortest difference).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
/// The same on whole 3D vectors: the distance is limited in length, and the
/// overshoot test uses the direction of travel.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime);

}  // namespace engine
