// Smooth-damp steps (float, angle, vector).
#include "engine/math/smooth_damp.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A rational approximation of exp(-x): it stays between 0 and 1 for x >= 0, so a long frame
    // decays the motion instead of blowing it up.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // The limit pulls the working target closer: from 0 to 100 with maxSpeed 10 and smoothTime
    // 0.5, change is -5 and the target becomes 5. maxSpeed must not be negative, since std::clamp
    // needs ordered bounds.
    const float change = std::clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    float out = target + (change + k) * e;
    // Tested against the caller's target, not the shortened one. Going 0 to 10, an out of 11 makes
    // both sides true; going 10 to 0, an out of -1 makes both false; either way it lands.
    if ((originalTarget - current > 0.0f) == (out > originalTarget)) {
        out = originalTarget;
        velocity = 0.0f;
    }
    return out;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime) {
    // From 350 to 10 the difference is 20, so the step heads for 370 rather than back through 180.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& targetIn, Vector3& velocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - targetIn;
    const float maxChange = maxSpeed * smoothTime;
    const float len = glm::length(change);
    // Scaling the whole vector keeps its direction, which clamping each component would bend.
    if (len > maxChange && len > 0.0f) change *= maxChange / len;
    const Vector3 target = current - change;
    const Vector3 k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    Vector3 out = target + (change + k) * e;
    // Positive once out lies beyond the plane through the target, square to the line of travel.
    if (glm::dot(targetIn - current, out - targetIn) > 0.0f) {
        out = targetIn;
        velocity = Vector3(0.0f);
    }
    return out;
}

}  // namespace engine
