// HorizontalLayoutGroup: lines up the active children of its rectangle in
// one row, centred on the rectangle, `spacing` canvas units between
// neighbouring centres. A child shown or hidden later moves the rest at the
// next LateUpdate, so a row never goes lopsided when one button comes or goes.
// Only the horizontal anchored position is set; each child keeps its own
// anchors' vertical placement, size and order.
// Depends on: engine/core, rect_transform.h.
#pragma once

#include "engine/core/component.h"

namespace engine {

class HorizontalLayoutGroup : public Component {
    ENGINE_COMPONENT(HorizontalLayoutGroup, Component)
public:
    HorizontalLayoutGroup() = default;
    HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;

    /// Distance between the centres of neighbouring children, canvas units.
    float spacing = 150;

    /// Places the children (also called once when the component starts).
    void LateUpdate() override;
    void Start() override { LateUpdate(); }
};

}  // namespace engine
