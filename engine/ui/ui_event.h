// Event<Args...>: a list of listeners a UI control calls when something
// happens (a click, a value change). Listeners run in the order added, each
// inside the engine's error boundary: a throwing listener is logged with the
// owning control's path and the next one still runs.
// Depends on: engine/core (Scene::SafeCall, Log).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    /// `name` names the event in error messages ("onClick").
    explicit Event(const char* eventName) : name(eventName) {}
    /// Listeners are not copied: an instantiated control starts with none (it is wired again in code).
    Event(const Event& other) : name(other.name) {}
    Event& operator=(const Event&) = delete;

    /// The control whose path error messages name; set by the owning control.
    void SetOwner(Component* c) { owner = c; }

    /// Appends a listener; it runs after those added before it.
    void AddListener(Listener fn) { listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { listeners.clear(); }
    int GetListenerCount() const { return static_cast<int>(listeners.size()); }

    /// Calls every listener (over a snapshot: listeners may add or remove listeners).
    void Invoke(Args... args) const {
        const std::vector<Listener> snapshot = listeners;
        for (const Listener& fn : snapshot) {
            if (!fn) continue;
            if (owner && owner->gameObject) {
                Scene::SafeCall(owner, name, [&] { fn(args...); });
            } else {
                try {
                    fn(args...);
                } catch (const std::exception& e) {
                    Log::Error(std::string("UI listener ") + name + ": " + e.what());
                }
            }
        }
    }

private:
    const char* name = "listener";
    Component* owner = nullptr;
    std::vector<Listener> listeners;
};

}  // namespace engine
