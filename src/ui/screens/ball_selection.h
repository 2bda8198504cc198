// BallSelection: the ball-selection screen. The eight balls of a set turn on
// a lit 3D carousel under "BallSelectionParent" that a camera of its own films
// into the picture of the BallSelect screen; a swipe turns it one ball per 40
// reference pixels, a tap picks a ball, the arrows change the set, a toggle
// asks for a random design, and OK returns to the game with the choice saved
// and on the game balls. Every design can be chosen; nothing is locked.
// MainScript owns one and forwards the calls scheduled by name to it.
// Depends on: GameContext (save record, scheduling, the open flag, screen requests),
// CameraRig (the carousel camera), Court (arena root, chain lights, designs,
// game balls), BallSelectionRules, engine/core, engine/input, engine/physics,
// engine/render (MeshRenderer), engine/ui (Toggle, Text, RectTransform, RawImage).
#pragma once

#include <array>

#include "engine/math/math_types.h"
#include "src/game/peer.h"

namespace engine {
class GameObject;
class MeshRenderer;
class RawImage;
class RectTransform;
class Text;
class Toggle;
class Transform;
}  // namespace engine

namespace game {

class CameraRig;
class Court;
class GameContext;

class BallSelection {
public:
    void Wire(GameContext& context, CameraRig& cameraRig, Court& court);
    /// Start-up: its own scene lookups and wiring, the carousel closed, the game
    /// balls dressed. A missing object is logged with its path and switches the
    /// selection off (the ball button then does nothing); the game goes on.
    void BallSelectionInit();
    /// The in-game ball button: hides the game screen and opens the selection.
    void OnClickSelectBall();
    /// At the end of the game screen's hide phase: the carousel appears and spins in.
    void ShowBallSelection();
    /// 0.5 s after it appeared: the arena is hidden, only the carousel is drawn.
    void OnBallSelectionActive();
    /// The frame step while the selection is open: swipe, ring, marker, spin.
    void BallSelectionUpdate();
    /// A click on the carousel picture at `screenPoint` (pixels, origin bottom-left).
    void BallSelBallsClick(const engine::Vector2& screenPoint);
    /// Shows the set holding design `val` and chooses `val`.
    void SwitchBallSelectSet(int val);
    /// The arrows: -1 left, +1 right; the carousel position stays.
    void OnClickBallSelectArrow(int val);
    void OnRandomBallToggle(bool val);
    /// OK: back to the game with the choice saved and on the game balls.
    void OnClickBallSelectOk();
    /// At the end of OK's hide phase (and at start-up): the carousel closes.
    void HideBallSelection();

    /// An object the selection needs was missing at start-up.
    /// The start-up lookups failed (or have not run): the screen does nothing.
    bool Off() const { return off; }

    /// Calls `visit(name, field)` for every field this subsystem publishes on
    /// the controller, under the names scenes and scripts use.
    template <class Visit>
    static void EachField(Visit&& visit) {
        visit("ballSelectionParentObj", &BallSelection::ballSelectionParentObj);
        visit("ballSelectionObj", &BallSelection::ballSelectionObj);
        visit("ballSelectedObj", &BallSelection::ballSelectedObj);
        visit("ballSelBallsTransArray", &BallSelection::ballSelBallsTransArray);
        visit("ballSelInnerBallsRend", &BallSelection::ballSelInnerBallsRend);
        visit("ballSelRotationVel", &BallSelection::ballSelRotationVel);
        visit("ballSelRotationTarget", &BallSelection::ballSelRotationTarget);
        visit("ballSelBallRotateSpeed", &BallSelection::ballSelBallRotateSpeed);
        visit("showBallSelectHelp", &BallSelection::showBallSelectHelp);
        visit("randomBallToggleComponent", &BallSelection::randomBallToggleComponent);
        visit("ballSelSwiped", &BallSelection::ballSelSwiped);
        visit("curX", &BallSelection::curX);
        visit("prevX", &BallSelection::prevX);
        visit("ballSelectLeftArrow", &BallSelection::ballSelectLeftArrow);
        visit("ballSelectRightArrow", &BallSelection::ballSelectRightArrow);
        visit("ballSelectOkBtnText", &BallSelection::ballSelectOkBtnText);
        visit("ballSelectSetTitleText", &BallSelection::ballSelectSetTitleText);
        visit("ballsLockedObj", &BallSelection::ballsLockedObj);
        visit("ballsSelHelpHandObj", &BallSelection::ballsSelHelpHandObj);
        visit("ballSelRawImgRectTrans", &BallSelection::ballSelRawImgRectTrans);
        visit("ballSelRawImage", &BallSelection::ballSelRawImage);
    }
    /// Calls `visit(name, method)` for every method of this subsystem that
    /// scheduled calls and screen transitions name.
    template <class Visit>
    static void EachMethod(Visit&& visit) {
        visit("ShowBallSelection", &BallSelection::ShowBallSelection);
        visit("OnBallSelectionActive", &BallSelection::OnBallSelectionActive);
        visit("HideBallSelection", &BallSelection::HideBallSelection);
    }

private:
    bool off = true;

    engine::GameObject *ballSelectionParentObj = nullptr, *ballSelectionObj = nullptr, *ballSelectedObj = nullptr;
    std::array<engine::Transform*, 8> ballSelBallsTransArray{};
    std::array<engine::MeshRenderer*, 8> ballSelInnerBallsRend{};
    float ballSelRotationTarget = 0, ballSelRotationVel = 0;
    engine::Vector3 ballSelBallRotateSpeed{1};
    bool showBallSelectHelp = true;
    bool ballSelSwiped = false;
    engine::Toggle* randomBallToggleComponent = nullptr;
    /// The touch's x where the press began or last stepped, and now (screen pixels).
    float prevX = 0, curX = 0;
    engine::GameObject *ballSelectLeftArrow = nullptr, *ballSelectRightArrow = nullptr;
    engine::Text *ballSelectOkBtnText = nullptr, *ballSelectSetTitleText = nullptr;
    engine::GameObject *ballsLockedObj = nullptr, *ballsSelHelpHandObj = nullptr;
    engine::RectTransform* ballSelRawImgRectTrans = nullptr;
    engine::RawImage* ballSelRawImage = nullptr;

    void FindObjectsAndWire();
    /// Three independent uniform random spin rates in [0.5, 1.5].
    static engine::Vector3 RandomSpinSpeed();
    /// The random toggle off and randomBallEnabled 0 (a swipe or a pick chose a design).
    void RandomOff();

    Peer<GameContext> ctx;
    Peer<CameraRig> camera;
    Peer<Court> court;
    /// The current press began while the selection was open.
    bool pressBeganHere = false;
};

}  // namespace game
