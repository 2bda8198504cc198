// RectTransform: layout maths and keeping localPosition in step with it.
#include "engine/ui/rect_transform.h"

namespace engine {

// Turns anchors, pivot, sizeDelta and anchoredPosition into a rectangle and into localPosition.xy,
// and carries changes down to the child rectangles. The size is computed from the parent's on each
// call, up the chain, while the pivot's place is stored and has to be rewritten after a change.
// Setters therefore first fold in a direct edit of localPosition, found by comparing it with
// writtenLocal, then store their value and call Relayout. If x was written as 10 and now reads 15,
// anchoredPosition.x gains 5.
void RectTransform::AdoptLocalEdits() const {
    const Vector2 local(localPosition.x, localPosition.y);
    if (local != writtenLocal) {
        anchoredPositionValue += local - writtenLocal;
        writtenLocal = local;
    }
}

Rect RectTransform::ParentRect() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
    return {};
}

// Mixes the two anchor points by the pivot. In a parent spanning -100 to 100, anchors 0 and 1 with
// pivot 0.25 give -50.
Vector2 RectTransform::AnchorReference() const {
    const Rect p = ParentRect();
    const Vector2 refMin = p.min() + anchorMinValue * p.size();
    const Vector2 refMax = p.min() + anchorMaxValue * p.size();
    return refMin + (refMax - refMin) * pivotValue;
}

Rect RectTransform::rect() const {
    const Rect p = ParentRect();
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors leave
    // sizeDelta alone as the size.
    const Vector2 size = (anchorMaxValue - anchorMinValue) * p.size() + sizeDeltaValue;
    return {-pivotValue.x * size.x, -pivotValue.y * size.y, size.x, size.y};
}

void RectTransform::WriteLocal() {
    const Vector2 local = AnchorReference() + anchoredPositionValue;
    localPosition.x = local.x;
    localPosition.y = local.y;
    // Recorded together with the write, or the next AdoptLocalEdits would take this move for a
    // direct edit and add it again.
    writtenLocal = local;
}

void RectTransform::Relayout() {
    // Must come before WriteLocal, which would overwrite a direct edit.
    AdoptLocalEdits();
    WriteLocal();
    for (Transform* c : children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->Relayout();
    }
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
    if (worldPositionStays) {
        // Transform has just placed the pivot where it was in the world:
        // derive anchoredPosition from there under the new parent.
        const Vector2 local(localPosition.x, localPosition.y);
        // Solves WriteLocal's sum backwards, so a later Relayout under the same parent puts the
        // pivot in the same place.
        anchoredPositionValue = local - AnchorReference();
        writtenLocal = local;
        // With stretched anchors the new parent can change this rectangle's size, so the children
        // are laid out again although this pivot is already placed.
        for (Transform* c : children()) {
            if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->Relayout();
        }
    } else {
        // The layout values stay; the pivot moves to where they put it now.
        Relayout();
    }
}

void RectTransform::SetAnchorMin(Vector2 v) {
    AdoptLocalEdits();
    anchorMinValue = v;
    Relayout();
}

void RectTransform::SetAnchorMax(Vector2 v) {
    AdoptLocalEdits();
    anchorMaxValue = v;
    Relayout();
}

void RectTransform::SetPivot(Vector2 v) {
    AdoptLocalEdits();
    pivotValue = v;
    Relayout();
}

Vector2 RectTransform::anchoredPosition() const {
    AdoptLocalEdits();
    return anchoredPositionValue;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    // A pending edit is absorbed before v replaces the value; otherwise Relayout would add it on
    // top of v.
    AdoptLocalEdits();
    anchoredPositionValue = v;
    Relayout();
}

void RectTransform::SetSizeDelta(Vector2 v) {
    AdoptLocalEdits();
    sizeDeltaValue = v;
    Relayout();
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 a = anchoredPosition();
    return {a.x, a.y, localPosition.z};
}

void RectTransform::SetAnchoredPosition3D(Vector3 v) {
    localPosition.z = v.z;
    SetAnchoredPosition({v.x, v.y});
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDeltaValue * pivotValue;
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDeltaValue * (Vector2(1) - pivotValue);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    AdoptLocalEdits();
    // Move the lower-left corner only: the upper-right one stays where it is.
    const Vector2 shift = v - (anchoredPositionValue - sizeDeltaValue * pivotValue);
    // With size 100, pivot 0.5 and a shift of 10, the size becomes 90 and the pivot moves by 5, so
    // the upper-right offset stays at 50.
    sizeDeltaValue -= shift;
    anchoredPositionValue += shift * (Vector2(1) - pivotValue);
    Relayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    AdoptLocalEdits();
    const Vector2 shift = v - (anchoredPositionValue + sizeDeltaValue * (Vector2(1) - pivotValue));
    sizeDeltaValue += shift;
    anchoredPositionValue += shift * pivotValue;
    Relayout();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int i = axis == Axis::Horizontal ? 0 : 1;
    const Rect p = ParentRect();
    const float parentSize = i == 0 ? p.width : p.height;
    Vector2 sd = sizeDeltaValue;
    // Solves rect()'s size for sizeDelta: 150 wanted in a parent of 200 with anchors 0.25 and 0.75
    // gives 50.
    sd[i] = size - parentSize * (anchorMaxValue[i] - anchorMinValue[i]);
    SetSizeDelta(sd);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    const Matrix4x4 m = localToWorldMatrix();
    for (auto& c : corners) c = Vector3(m * Vector4(c, 1));
    return corners;
}

}  // namespace engine
