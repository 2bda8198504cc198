// CanvasGroup: fades and disables a whole subtree of UI at once. Alpha
// multiplies down the tree; a group that is not interactable makes the
// controls below it ignore the pointer; one that does not block raycasts
// lets the pointer through its subtree.
// Depends on: engine/core.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup, Component)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup& other) = default;

    /// Opacity of the subtree, 0..1 (kept in range on set).
    float alpha() const { return alphaValue; }
    void SetAlpha(float a);
    /// Controls below respond to the pointer.
    bool interactable = true;
    /// The subtree can be hit by the pointer.
    bool blocksRaycasts = true;
    /// Stops the effect of groups further up.
    bool ignoreParentGroups = false;

    /// The product of the enabled groups' alpha on `object` and its ancestors.
    static float GroupAlpha(const GameObject* object);
    /// False when an enabled group on `object` or above is not interactable.
    static bool GroupsAllowInteraction(const GameObject* object);
    /// False when an enabled group on `object` or above does not block raycasts.
    static bool GroupsAllowRaycast(const GameObject* object);

private:
    float alphaValue = 1;
};

}  // namespace engine
