// CanvasGroup: the group rules, read by graphics and the event system.
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    alphaValue = std::clamp(a, 0.0f, 1.0f);
}

namespace {
/// Walks the enabled groups from `object` up, stopping after one that ignores its parents.
template <class Fn>
void ForEachGroup(const GameObject* object, Fn fn) {
    for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject->GetComponents<CanvasGroup>()) {
            if (!g->GetEnabled()) continue;
            if (!fn(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject* object) {
    float a = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.interactable) ok = false;
        return ok;
    });
    return ok;
}

bool CanvasGroup::GroupsAllowRaycast(const GameObject* object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        if (!g.blocksRaycasts) ok = false;
        return ok;
    });
    return ok;
}

}  // namespace engine
