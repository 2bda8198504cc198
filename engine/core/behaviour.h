// Behaviour: a scripted component. Adds calls scheduled by method name and
// coroutines to the component hooks. Method names are the ones the class
// registered with TypeBuilder::Method.
// Depends on: component.h, coroutine.h.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace engine {

/// Base of every game behaviour.
class Behaviour : public Component {
public:
    using Base = Component;
    static constexpr const char* kTypeName = "Behaviour";
    Behaviour() = default;

    /// Calls the registered method `methodName` once, `delay` seconds of
    /// scaled game time from now; never inside the step that schedules it.
    void Invoke(const std::string& methodName, float delay);
    /// Calls `methodName` after `first` seconds, then every `period` seconds;
    /// one call for every period boundary passed, in order.
    void InvokeRepeating(const std::string& methodName, float first, float period);
    /// Cancels every pending call of `methodName` on this behaviour.
    void CancelInvoke(const std::string& methodName);
    /// Cancels every pending call on this behaviour.
    void CancelInvoke();
    /// True while a call of `methodName` is pending on this behaviour.
    bool IsInvoking(const std::string& methodName) const;

    /// Starts a routine now; it runs until its first co_await in this call.
    /// It stops when this behaviour's object is deactivated or destroyed.
    void StartCoroutine(Coroutine routine);
    void StopAllCoroutines();
};

}  // namespace engine
