// EngineContext: the service table and the one reset.
#include "engine/core/engine_context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "engine/core/scene.h"

namespace engine {

namespace detail {
constinit ContextStorage engineContext;
}  // namespace detail

void EngineContext::SceneDeleter::operator()(Scene* scene) const { delete scene; }

size_t EngineContext::NewSlot() {
    static std::atomic<size_t> next{0};
    const size_t slot = next++;
    if (slot >= kMaxServices) {
        // A programming error of the engine itself: raise kMaxServices.
        std::fprintf(stderr, "engine: more than %zu run-wide services\n", kMaxServices);
        std::abort();
    }
    return slot;
}

void EngineContext::Adopt(size_t slot, void* object, void (*destroy)(void*)) {
    slots[slot] = {object, destroy};
    madeOrder[madeCount++] = slot;
}

void EngineContext::Reset() {
    EngineContext& c = Current();
    // The scene first: its objects' OnDestroy may still use the services.
    SceneManager::Unload();
    while (c.madeCount > 0) {
        Slot& s = c.slots[c.madeOrder[--c.madeCount]];
        void* object = s.object;
        s.object = nullptr;
        s.destroy(object);
    }
    c.clocks = Clocks{};
    c.randomState = EngineContext().randomState;
}

}  // namespace engine
