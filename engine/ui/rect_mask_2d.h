// RectMask2D: the graphics below this object draw only inside its rectangle
// and take the pointer only there (a scrolling list shows the rows in its
// view and none outside). Masks inside masks cut to the overlap. The
// rectangle is meant to stay unrotated: the cut is its screen bounding box.
// Depends on: engine/core.
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D, Component)
public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D& other) = default;
};

}  // namespace engine
