// RectTransform: the anchored rectangle of a UI element. A child's rectangle
// follows from its parent's: anchors pick reference points inside the parent
// rectangle, sizeDelta adds to the anchored span, anchoredPosition moves the
// pivot from its reference point. The inherited localPosition always holds
// the pivot's place in the parent's space (the parent's pivot is its origin),
// so world matrices of UI elements come out of Transform unchanged; rotation
// and scale therefore act about the pivot.
// Depends on: engine/core (Transform), engine/math.
#pragma once

#include <array>

#include "engine/core/transform.h"
#include "engine/math/math_types.h"

namespace engine {

/// An axis-aligned rectangle: position of its min corner and its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    /// Inclusive of the edges.
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
    ENGINE_COMPONENT(RectTransform, Transform)
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    /// Anchor corners as fractions of the parent rectangle (0..1).
    Vector2 anchorMin() const { return anchorMinValue; }
    void SetAnchorMin(Vector2 v);
    Vector2 anchorMax() const { return anchorMaxValue; }
    void SetAnchorMax(Vector2 v);
    /// The point the rectangle turns and scales about, as a fraction of its size.
    Vector2 pivot() const { return pivotValue; }
    /// Moves the rectangle around a fixed anchoredPosition (the pivot stays put).
    void SetPivot(Vector2 v);
    /// Pivot relative to the anchor reference point (the pivot-weighted mix of the anchors).
    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    /// Size beyond the span between the anchors.
    Vector2 sizeDelta() const { return sizeDeltaValue; }
    void SetSizeDelta(Vector2 v);
    /// Lower-left corner relative to the lower-left anchor: anchoredPosition − sizeDelta × pivot.
    Vector2 offsetMin() const;
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner relative to the upper-right anchor: anchoredPosition + sizeDelta × (1 − pivot).
    Vector2 offsetMax() const;
    void SetOffsetMax(Vector2 v);
    /// anchoredPosition with a z (kept in localPosition.z).
    Vector3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vector3 v);

    /// localEulerAngles by value, for the published field (z turns the rectangle about its pivot).
    Vector3 localEulerAnglesValue() const { return localEulerAngles(); }
    void SetLocalEulerAnglesValue(Vector3 e) { SetLocalEulerAngles(e); }

    /// The rectangle in its own space, relative to the pivot.
    Rect rect() const;
    /// Sets sizeDelta so the size along `axis` becomes `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    /// The four corners in the parent-independent local space (same order).
    std::array<Vector3, 4> GetLocalCorners() const;

    /// The parent's rectangle (a zero rectangle at the origin without a rect parent).
    Rect ParentRect() const;
    /// Recomputes localPosition from the layout values, here and below.
    /// Setters call it; the canvas calls it before layout-dependent work.
    void Relayout();

    /// Places the pivot as soon as the object has its parent.
    void OnAttach() override { Relayout(); }

protected:
    void OnParentChanged(bool worldPositionStays) override;

private:
    Vector2 anchorMinValue{0.5f};
    Vector2 anchorMaxValue{0.5f};
    Vector2 pivotValue{0.5f};
    mutable Vector2 anchoredPositionValue{0};
    Vector2 sizeDeltaValue{100};
    /// The localPosition.xy this object last wrote; a different value means
    /// someone moved the transform directly, and anchoredPosition follows.
    mutable Vector2 writtenLocal{0};

    /// Adopts a direct edit of localPosition into anchoredPosition.
    void AdoptLocalEdits() const;
    /// Where the pivot's anchor reference point lies in the parent's space.
    Vector2 AnchorReference() const;
    void WriteLocal();
};

}  // namespace engine
