// BallSelectionRules: the arithmetic of the ball carousel — which design a
// swipe step or a tap chooses, which set a design belongs to, where the ring
// turns to and how a tap on the carousel picture becomes a camera viewport
// point — as plain functions a test drives without a scene.
// Designs are numbered 0..15 in two sets of eight; design d sits at carousel
// position d mod 8 of set d / 8.
// Depends on: engine/math.
#pragma once

#include <string>

#include "engine/math/math_types.h"

namespace game {

class BallSelectionRules {
public:
    static constexpr int kDesigns = 16;
    static constexpr int kPerSet = 8;
    /// Degrees between neighbouring positions on the ring.
    static constexpr float kStepDegrees = 45.0f;
    /// Reference pixels (of a screen 320 wide) a finger moves for one step.
    static constexpr float kSwipeStep = 40.0f;

    /// The set (0 or 1) of a design.
    static int SetOf(int design);
    /// The carousel position (0..7) of a design; right for negative values.
    static int PositionOf(int design);
    /// The design after one swipe step: +1 when the finger moved right, -1
    /// when it moved left; it wraps round inside its set (7 -> 0, 15 -> 8,
    /// 0 -> 7, 8 -> 15), so a swipe never changes the set.
    static int SwipeStep(int design, int direction);
    /// The swipe direction of a finger's movement `d` in reference pixels since
    /// the press began or last stepped: +1 beyond 40 right, -1 beyond 40 left, else 0.
    static int SwipeDirection(float d);
    /// The ring's local angle that brings a design in front of the marker.
    static float RotationTargetFor(int design);
    /// The design the tap on carousel position `position` picks: that position in the current set.
    static int TapChoice(int position, int design);
    /// The carousel position a ball object's name names ("ball" followed by 0..7),
    /// or -1 for any other name.
    static int PositionFromName(const std::string& name);
    /// A point in a rectangle's local space (relative to its pivot, its centre) as a
    /// viewport point of the picture it shows: (0, 0) bottom-left, (1, 1) top-right.
    static engine::Vector2 ViewportPoint(const engine::Vector2& local, const engine::Vector2& size);
    /// Half a turn either way: r * 360 - 540 for r = 1 or 2, so -180 or +180.
    static float HalfTurn(int r);
    /// The ring's starting angle of the spin-in: half a turn (`halfTurn`) off
    /// the target, brought above -360, plus a whole turn.
    static float SpinInAngle(float rotationTarget, float halfTurn);
    /// The set title: "Set 1 of 2" or "Set 2 of 2".
    static std::string SetTitle(int design);
};

}  // namespace game
