// EventSystem: routes the single pointer to the UI. Each frame (step 4) it
// lays the canvases out, finds the topmost raycast-target graphic under the
// pointer (higher sortingOrder first, then later in the hierarchy first,
// skipping inactive objects, disabled graphics and subtrees whose canvas
// groups do not block raycasts) and sends pointer down, up, click, drag,
// select and deselect to the nearest handler at or above that graphic.
// A click is an up whose click handler is the one that took the down.
// Depends on: canvas.h, pointer_handlers.h, engine/input, engine/core.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/pointer_event_data.h"

namespace engine {

class Canvas;
class Graphic;
class GameObject;

class EventSystem : public SceneSystem {
public:
    explicit EventSystem(Scene&) {}

    /// The active scene's event system (made on first use), or null without a scene.
    static EventSystem* current();

    /// Frame step 4: reads Input and sends the events of this frame.
    void PointerEvents() override;
    int Order() const override { return 0; }

    /// True when the pointer is over a raycast-target graphic of some canvas.
    bool IsPointerOverUI() const;
    /// The topmost raycast-target graphic under a screen point, across canvases.
    Graphic* RaycastAll(const Vector2& screenPoint) const;

    /// The selected object (the last selectable pressed), or null.
    GameObject* currentSelectedGameObject() const { return Live(selected); }
    /// Selects `object` (null clears), telling the old one it lost the selection.
    void SetSelectedGameObject(GameObject* object);

    /// Canvases register while enabled.
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    /// Enabled canvases, pointer order: highest sortingOrder first, later registered first among equals.
    std::vector<Canvas*> CanvasesTopFirst() const;
    const std::vector<Canvas*>& canvases() const { return canvasList; }

    /// Lays out every root canvas for the current screen size.
    void UpdateLayouts();

    /// The handler component of interface `I` on `object` or its nearest ancestor that has one.
    template <class I>
    static I* FindHandler(GameObject* object, GameObject** owner = nullptr);
    /// Sends an event to every enabled `I` component of the nearest object at or above
    /// `object` that has one (each in the error boundary); returns that object or null.
    template <class I, class F>
    static GameObject* Send(GameObject* object, const char* hook, F call);

private:
    std::vector<Canvas*> canvasList;
    PointerEventData data;
    // Held from one frame to another: handles, so that an object destroyed
    // meanwhile (and any new one at its address) gets none of its events.
    Handle<GameObject> selected;
    Handle<GameObject> pressTarget;  ///< the object whose handler took the down
    Handle<GameObject> dragTarget;
    Handle<GameObject> upTarget;  ///< where OnPointerUp goes (the down handler's object)
    bool pressing = false;
    Vector2 lastPosition{0};

    void Press(const Vector2& position);
    void Release(const Vector2& position);
    void Drag(const Vector2& position);
    /// Sends the wheel to the scroll handler under `position`.
    void Scroll(const Vector2& position, const Vector2& steps);
    /// The object of a held target, or null once it is destroyed or about to be.
    static GameObject* Live(const Handle<GameObject>& target);
};

template <class I>
I* EventSystem::FindHandler(GameObject* object, GameObject** owner) {
    for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject->GetAllComponents()) {
            if (!c->isActiveAndEnabled()) continue;
            if (auto* h = dynamic_cast<I*>(c.get())) {
                if (owner) *owner = t->gameObject;
                return h;
            }
        }
    }
    if (owner) *owner = nullptr;
    return nullptr;
}

template <class I, class F>
GameObject* EventSystem::Send(GameObject* object, const char* hook, F call) {
    GameObject* owner = nullptr;
    if (!FindHandler<I>(object, &owner)) return nullptr;
    // Every handler of the object gets it (several event triggers may sit on one object),
    // over a snapshot: a handler may add or remove components.
    std::vector<Component*> targets;
    for (const auto& c : owner->GetAllComponents()) {
        if (c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) targets.push_back(c.get());
    }
    for (Component* c : targets) {
        if (!c->isActiveAndEnabled()) continue;
        Scene::SafeCall(c, hook, [&] { call(*dynamic_cast<I*>(c)); });
    }
    return owner;
}

}  // namespace engine
