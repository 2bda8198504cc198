// EventSystem: pointer routing over the registered canvases.
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

// Looked up afresh on each call, so the result follows a change of active scene; null when no
// scene is active.
EventSystem* EventSystem::current() {
    Scene* s = SceneManager::ActiveScene();
    return s ? s->GetSystem<EventSystem>() : nullptr;
}

// Adding a canvas twice has no effect, which keeps it from being laid out and raycast twice a
// frame. The list holds plain pointers, so a canvas has to be removed before it goes away.
void EventSystem::AddCanvas(Canvas* c) {
    if (std::find(canvasList.begin(), canvasList.end(), c) == canvasList.end()) canvasList.push_back(c);
}

void EventSystem::RemoveCanvas(Canvas* c) {
    canvasList.erase(std::remove(canvasList.begin(), canvasList.end(), c), canvasList.end());
}

// Copies the list backwards, then sorts it stably by descending sortingOrder, so among equal
// orders the canvas added last comes first. With A (0), B (5), C (0) added in that order, the copy
// is C, B, A and the result B, C, A. An unstable sort would lose that tie rule.
std::vector<Canvas*> EventSystem::CanvasesTopFirst() const {
    std::vector<Canvas*> out(canvasList.rbegin(), canvasList.rend());
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder > b->sortingOrder; });
    return out;
}

void EventSystem::UpdateLayouts() {
    const Vector2 screen = Canvas::CurrentScreenSize();
    for (Canvas* c : canvasList) {
        if (c->isRootCanvas()) c->UpdateLayout(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
}

// The first canvas with a hit ends the search, so those beneath it are not asked. Nested canvases
// are skipped here, as in UpdateLayouts.
Graphic* EventSystem::RaycastAll(const Vector2& screenPoint) const {
    for (Canvas* c : CanvasesTopFirst()) {
        if (!c->isRootCanvas() || !c->isActiveAndEnabled()) continue;
        if (Graphic* g = c->Raycast(screenPoint)) return g;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI() const {
    return RaycastAll(Input::touchPosition()) != nullptr;
}

// An object already waiting to be destroyed counts as gone, so stored targets stop receiving
// events at once.
GameObject* EventSystem::Live(const Handle<GameObject>& target) {
    GameObject* go = target.Get();
    return go && !go->IsPendingDestroy() ? go : nullptr;
}

// Null clears the selection. The new selection is stored before either handler runs, so a handler
// that asks for it sees the new one.
void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = Live(selected);
    if (object == old) return;
    selected = object;
    if (old) Send<IDeselectHandler>(old, "OnDeselect", [&](IDeselectHandler& h) { h.OnDeselect(data); });
    if (object) Send<ISelectHandler>(object, "OnSelect", [&](ISelectHandler& h) { h.OnSelect(data); });
}

// Layouts come first so that the raycasts below use this frame's screen size. A press and lift
// within one frame run both Press and Release, without Drag.
void EventSystem::PointerEvents() {
    UpdateLayouts();
    const Vector2 position = Input::touchPosition();
    if (Input::touchBegan()) Press(position);
    // The frame the pointer lifts, Release sends the last move itself (once).
    if (pressing && Input::touchHeld() && !Input::touchBegan() && !Input::touchEnded()) Drag(position);
    if (pressing && Input::touchEnded()) Release(position);
    // Stored last because Drag and Release subtract it: from (100, 200) to (110, 195) gives a
    // delta of (10, -5).
    lastPosition = position;
    if (Input::mouseScrollDelta() != Vector2(0)) Scroll(Input::mouseScrollPosition(), Input::mouseScrollDelta());
}

// Fills its own event data, so turning the wheel during a press leaves that press's data
// untouched.
void EventSystem::Scroll(const Vector2& position, const Vector2& steps) {
    Graphic* hit = RaycastAll(position);
    if (!hit) return;
    PointerEventData wheel;
    wheel.position = position;
    wheel.scrollDelta = steps;
    wheel.pointerEnter = wheel.pointerCurrentRaycast = hit->gameObject;
    wheel.pressEventCamera = hit->canvas() ? hit->canvas()->LayoutCamera() : nullptr;
    Send<IScrollHandler>(hit->gameObject, "OnScroll", [&](IScrollHandler& h) { h.OnScroll(wheel); });
}

// A press over nothing still counts: it clears the selection and sets pressing, so the matching
// Release runs.
void EventSystem::Press(const Vector2& position) {
    Graphic* hit = RaycastAll(position);
    GameObject* hitObject = hit ? hit->gameObject : nullptr;
    data = PointerEventData();
    data.position = data.pressPosition = position;
    data.pointerEnter = data.pointerCurrentRaycast = data.rawPointerPress = hitObject;
    data.pressEventCamera = hit && hit->canvas() ? hit->canvas()->LayoutCamera() : nullptr;
    pressing = true;

    // Selection follows the press: the selectable under the pointer, or none.
    GameObject* selectOwner = nullptr;
    FindHandler<ISelectHandler>(hitObject, &selectOwner);
    SetSelectedGameObject(selectOwner);

    GameObject* downOwner = Send<IPointerDownHandler>(hitObject, "OnPointerDown",
                                                      [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // Remembered so that the up event goes to whoever took the down event, even if the pointer has
    // since left it.
    upTarget = downOwner;
    // The press belongs to the down handler; without one, to the click handler.
    GameObject* clickOwner = nullptr;
    FindHandler<IPointerClickHandler>(hitObject, &clickOwner);
    pressTarget = downOwner ? downOwner : clickOwner;
    data.pointerPress = pressTarget;
    GameObject* dragOwner = nullptr;
    FindHandler<IDragHandler>(hitObject, &dragOwner);
    dragTarget = dragOwner;
}

// Any movement marks the press as dragging, with no threshold and even without a drag target; a
// still pointer sends nothing.
void EventSystem::Drag(const Vector2& position) {
    data.delta = position - lastPosition;
    data.position = position;
    if (data.delta == Vector2(0)) return;
    data.dragging = true;
    if (GameObject* target = Live(dragTarget))
        Send<IDragHandler>(target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

// Handlers run in the order last drag, up, click, and the targets are cleared only afterwards, so
// each handler still sees pointerPress and whether the pointer was dragged.
void EventSystem::Release(const Vector2& position) {
    pressing = false;
    data.delta = position - lastPosition;
    data.position = position;
    Graphic* hit = RaycastAll(position);
    GameObject* hitObject = hit ? hit->gameObject : nullptr;
    data.pointerEnter = data.pointerCurrentRaycast = hitObject;
    if (GameObject* target = Live(dragTarget); target && data.delta != Vector2(0)) {
        data.dragging = true;
        Send<IDragHandler>(target, "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
    }
    if (GameObject* target = Live(upTarget))
        Send<IPointerUpHandler>(target, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickOwner = nullptr;
    FindHandler<IPointerClickHandler>(hitObject, &clickOwner);
    // A click needs the click handler under the lifted pointer to be the object that owned the
    // press. Pressing one child of a button and lifting over another still clicks if both lead to
    // the button. Live is asked after the up handler, so a target destroyed there gets no click.
    if (clickOwner && clickOwner == Live(pressTarget)) {
        data.clickCount = 1;
        Send<IPointerClickHandler>(clickOwner, "OnPointerClick",
                                   [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    pressTarget = dragTarget = upTarget = Handle<GameObject>();
    data.pointerPress = Handle<GameObject>();
    data.dragging = false;
}

}  // namespace engine
