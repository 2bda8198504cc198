// EventTrigger: per-type callback lists, each callback in the error boundary.
#include "engine/ui/event_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void EventTrigger::AddListener(EventTriggerType type, Callback fn) {
    for (Entry& e : triggers) {
        if (e.eventID == type) {
            e.callbacks.push_back(std::move(fn));
            return;
        }
    }
    triggers.push_back({type, {std::move(fn)}});
}

void EventTrigger::Fire(EventTriggerType type, const PointerEventData& data) {
    // The event system hands an event to the first trigger on an object; that
    // one runs the entries of every enabled trigger there, each through its own
    // component, so triggers added one after another all hear their events.
    std::vector<EventTrigger*> owners;
    if (gameObject) {
        for (const auto& c : gameObject->GetAllComponents()) {
            auto* t = dynamic_cast<EventTrigger*>(c.get());
            if (t && t->isActiveAndEnabled()) owners.push_back(t);
        }
    }
    if (owners.empty() || owners.front() != this) owners = {this};
    // Over a copy: a callback may add callbacks.
    std::vector<std::pair<EventTrigger*, Callback>> run;
    for (EventTrigger* t : owners) {
        for (const Entry& e : t->triggers) {
            if (e.eventID != type) continue;
            for (const Callback& fn : e.callbacks) run.emplace_back(t, fn);
        }
    }
    for (const auto& [t, fn] : run) {
        if (fn)
            Scene::SafeCall(t, EnumNames<EventTriggerType>::names[static_cast<size_t>(type)],
                            [&] { fn(data); });
    }
}

}  // namespace engine
