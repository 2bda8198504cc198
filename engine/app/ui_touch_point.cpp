// UiTouchPoint: the centre of a UI rectangle as its root canvas places it.
#include "engine/app/ui_touch_point.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool UiTouchPoint(GameObject* go, float& x, float& y) {
    auto* rect = dynamic_cast<RectTransform*>(go->transform());
    if (!rect || !go->activeInHierarchy()) return false;
    Canvas* root = nullptr;
    for (Transform* t = go->transform(); t; t = t->parent()) {
        if (auto* c = t->gameObject->GetComponent<Canvas>()) root = c;
    }
    if (!root) return false;
    const Vector2 screen = Canvas::CurrentScreenSize();
    root->UpdateLayout(static_cast<int>(screen.x), static_cast<int>(screen.y));
    const auto corners = root->GetScreenCorners(rect);
    x = (corners[0].x + corners[2].x) / 2;
    y = (corners[0].y + corners[2].y) / 2;
    // A player can only touch what the screen shows.
    return x >= 0 && y >= 0 && x < screen.x && y < screen.y;
}

}  // namespace engine
