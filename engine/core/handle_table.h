// HandleTable<T>: the slots behind Handle<T> (handle.h). Each slot holds an
// item and a generation; freeing a slot bumps its generation, so ids made
// before no longer find anything, and the slot goes to a free list for the
// next item. Insert, Erase and Get are O(1).
// Depends on: nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The handle tables are constant-initialised where the standard library's
// vector has a constexpr constructor (libc++ before 15 has none: there they
// are zero-filled before any code runs and set to the same empty state by
// their constructor, before main).
#if defined(__cpp_lib_constexpr_vector)
#define ENGINE_TABLE_CONSTINIT constinit
#else
#define ENGINE_TABLE_CONSTINIT
#endif

namespace engine {

/// Index and generation of one slot; generation 0 is never issued (an empty id).
struct HandleId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const HandleId&) const = default;
};

/// Slots of live items of type T, reused through a free list.
template <class T>
class HandleTable {
public:
    /// Gives `item` a slot.
    HandleId Insert(T* item) {
        uint32_t index;
        if (freeHead != kNone) {
            index = freeHead;
            freeHead = slots[index].nextFree;
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back({});
        }
        Slot& s = slots[index];
        s.item = item;
        s.nextFree = kNone;
        ++live;
        return {index, s.generation};
    }
    /// Frees the slot of `id`; every handle to it goes stale. A stale id is ignored.
    void Erase(HandleId id) {
        if (!Get(id)) return;
        Slot& s = slots[id.index];
        s.item = nullptr;
        if (++s.generation == 0) s.generation = 1;
        s.nextFree = freeHead;
        freeHead = id.index;
        --live;
    }
    /// The item of `id`, or null when it is gone.
    T* Get(HandleId id) const {
        if (id.index >= slots.size()) return nullptr;
        const Slot& s = slots[id.index];
        return s.generation == id.generation ? s.item : nullptr;
    }
    /// Items alive.
    size_t size() const { return live; }

private:
    static constexpr uint32_t kNone = 0xFFFFFFFFu;
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
        uint32_t nextFree = kNone;
    };
    std::vector<Slot> slots;
    uint32_t freeHead = kNone;
    size_t live = 0;
};

/// A table in static storage that is constant-initialised (no start-up order
/// to get wrong) and never destroyed, so that items made or destroyed while
/// the program starts or ends still find it.
template <class T>
union StaticHandleTable {
    HandleTable<T> table;
    constexpr StaticHandleTable() : table() {}
    ~StaticHandleTable() {}
};

}  // namespace engine
