// GameEvents: the few things that happen in play which more than one
// subsystem cares about, as typed signals. The one that sees it emits; the
// controller connects the listeners when it wires its subsystems, so no
// subsystem holds another to tell it. A copied signal starts with no
// listeners: a copy of the controller connects its own.
// Depends on: game/DUNK_TRIGGER.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "src/game/game_enums.h"

namespace game {

template <class... Args>
class Signal {
public:
    Signal() = default;
    Signal(const Signal&) {}
    Signal& operator=(const Signal&) { return *this; }

    void Connect(std::function<void(Args...)> listener) { listeners.push_back(std::move(listener)); }
    /// Calls every listener in the order they connected.
    void Emit(Args... args) const {
        for (const auto& l : listeners) l(args...);
    }
    void Clear() { listeners.clear(); }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

struct GameEvents {
    /// A ball entered one of the basket's volumes (ball slot, which volume).
    Signal<int, DUNK_TRIGGER> ballEnteredTrigger;
    /// A ball touched the ring (ball slot).
    Signal<int> ballHitRing;
    /// A ball hit something other than the basket, this hard (0.04 to 1).
    Signal<float> ballCollided;
    /// A ball hit the basket.
    Signal<> ballHitBasket;
    /// A perfect dunk in a time trial added seconds to the clock.
    Signal<int> timeAdded;
    /// The last life of an endless game is gone.
    Signal<> livesOut;
    /// The player asked to pause the running game, or to leave the finished one.
    Signal<> pauseRequested;
    Signal<> quitRequested;
    /// The help screen was closed.
    Signal<> helpClosed;

    /// Disconnects every listener (before the controller wires itself anew).
    void Clear() {
        ballEnteredTrigger.Clear();
        ballHitRing.Clear();
        ballCollided.Clear();
        ballHitBasket.Clear();
        timeAdded.Clear();
        livesOut.Clear();
        pauseRequested.Clear();
        quitRequested.Clear();
        helpClosed.Clear();
    }
};

}  // namespace game
