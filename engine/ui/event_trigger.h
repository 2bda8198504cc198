// EventTrigger: callbacks for pointer events on its object, added in code
// (AddListener) per event type. As a handler of every kind, it takes the
// events of its subtree that nothing below handles.
// Depends on: pointer_handlers.h, engine/core.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {

enum class EventTriggerType { PointerDown, PointerUp, PointerClick, Drag, Select, Deselect };
template <>
struct EnumNames<EventTriggerType> {
    static constexpr std::array<const char*, 6> names{"PointerDown", "PointerUp", "PointerClick",
                                                      "Drag",        "Select",    "Deselect"};
};

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IDragHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
    ENGINE_COMPONENT(EventTrigger, Component)
public:
    using Callback = std::function<void(const PointerEventData&)>;
    /// The callbacks of one event type, run in the order added.
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::vector<Callback> callbacks;
    };

    EventTrigger() = default;

    /// Not copied: an instantiated object is wired again in code.
    Fresh<std::vector<Entry>> triggers;

    /// Appends `fn` to the entry of `type` (made when missing).
    void AddListener(EventTriggerType type, Callback fn);
    /// Removes every callback.
    void RemoveAllListeners() { triggers.clear(); }

    void OnPointerDown(const PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
    void OnPointerUp(const PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
    void OnPointerClick(const PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
    void OnDrag(const PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
    void OnSelect(const PointerEventData& d) override { Fire(EventTriggerType::Select, d); }
    void OnDeselect(const PointerEventData& d) override { Fire(EventTriggerType::Deselect, d); }

private:
    void Fire(EventTriggerType type, const PointerEventData& data);
};

}  // namespace engine
