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
    // Each trigger runs its own entries: the event system hands the event to every
    // enabled trigger of the object, so triggers added one after another all hear it.
    // Over a copy: a callback may add callbacks.
    std::vector<Callback> run;
    for (const Entry& e : triggers) {
        if (e.eventID == type) run.insert(run.end(), e.callbacks.begin(), e.callbacks.end());
    }
    for (const Callback& fn : run) {
        if (fn)
            Scene::SafeCall(this, EnumNames<EventTriggerType>::names[static_cast<size_t>(type)],
                            [&] { fn(data); });
    }
}

}  // namespace engine
