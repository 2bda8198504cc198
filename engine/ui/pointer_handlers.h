// The pointer handler interfaces: a component that derives from one of these
// receives that event when the pointer acts on its object or on a descendant
// that does not handle the event itself (events bubble up to the nearest
// handling ancestor, so a click on a button's label reaches the button).
// These small interfaces share one header: together they are the contract
// between the event system and the controls.
// Depends on: pointer_event_data.h.
#pragma once

#include "engine/ui/pointer_event_data.h"

namespace engine {

/// Receives the pointer going down on it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

/// Receives the pointer going up, after it went down on it (wherever it is released).
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

/// Receives a click: down and up on the same handler.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

/// Receives every frame the pointer is held after going down on it.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};

/// Receives the mouse wheel turned with the pointer over it.
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& data) = 0;
};

/// Becomes the selected object when the pointer goes down on it.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect(const PointerEventData& data) = 0;
};

/// Told when it stops being the selected object.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect(const PointerEventData& data) = 0;
};

}  // namespace engine
