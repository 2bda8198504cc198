// Event<Args...>: a list of listeners a UI control calls when something
// happens (a click, a value change). Listeners run in the order added, each
// inside the engine's error boundary: a throwing listener is logged with the
// firing control's path and the next one still runs. A listener added with
// a target (the behaviour whose members it calls) holds the target by handle
// and never runs once the target is destroyed, even when a new component
// takes its place in memory. Listeners are not copied: an instantiated
// control starts with none (it is wired again in code).
// Depends on: engine/core (Handle, Scene::SafeCall, Log).
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fresh.h"
#include "engine/core/handle.h"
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

    /// Appends a listener with no target; it runs after those added before it.
    void AddListener(Listener fn) { listeners.push_back({Handle<Component>(), false, std::move(fn)}); }
    /// Appends a listener that calls into `target`: it runs while `target` lives.
    void AddListener(const Component* target, Listener fn) {
        listeners.push_back({Handle<Component>(target), target != nullptr, std::move(fn)});
    }
    void RemoveAllListeners() { listeners.clear(); }
    /// Listeners that may still run (those of destroyed targets are not counted).
    int GetListenerCount() const {
        int n = 0;
        for (const Entry& e : listeners) n += e.Live() ? 1 : 0;
        return n;
    }

    /// Calls every live listener, over a snapshot (listeners may add or remove
    /// listeners); `source` is the control that fires, named in error messages.
    void Invoke(Component* source, Args... args) {
        std::erase_if(listeners, [](const Entry& e) { return !e.Live(); });
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) {
            if (!e.fn || !e.Live()) continue;
            if (source && source->gameObject) {
                Scene::SafeCall(source, name, [&] { e.fn(args...); });
            } else {
                try {
                    e.fn(args...);
                } catch (const ContentError& ex) {
                    Log::Error(std::string("UI listener ") + name + ": " + ex.what());
                } catch (const std::exception& ex) {
                    ReportProgrammerFault(std::string("UI listener ") + name, ex.what());
                }
            }
        }
    }

private:
    struct Entry {
        Handle<Component> target;
        bool bound = false;  ///< added with a target
        Listener fn;
        bool Live() const { return !bound || static_cast<bool>(target); }
    };
    const char* name = "listener";
    Fresh<std::vector<Entry>> listeners;
};

}  // namespace engine
