// ThrowCommand: the scenario commands "throw N [DX]", which flicks a ball
// the way a player's finger would, "dud N", a low slow push along the floor,
// and "tapball N", a touch on a ball that does not move (see throw_command.cpp).
// Depends on: engine/app (ScenarioRunner).
#pragma once

namespace game {

/// Registers "throw", "dud" and "tapball" with the scenario runner; the gameplay registration calls it.
class ThrowCommand {
public:
    /// Height of the drag's end, as a share of the screen height from the bottom.
    static constexpr float kDragEndHeight = 0.2f;
    /// Height of the release, as a share of the screen height: one frame's flick above the drag's end.
    static constexpr float kReleaseHeight = 0.32f;

    static void Register();
    /// Screen pixels where the finger lets go, shifted sideways by `dx`.
    static void ReleasePoint(float dx, float& x, float& y);
    /// Screen pixels where the drag ends and the flick begins.
    static void DragEndPoint(float& x, float& y);
};

}  // namespace game
