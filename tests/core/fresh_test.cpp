// Fresh<T>: a copy of a component starts its run-time state over, every
// kind of member alike, while a plain field and a value taken out keep what
// they hold. Each row names a kind of member and what is done to its holder.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/fresh.h"

namespace {

using engine::Fresh;

int gTarget = 0;

/// One member of each kind, as a component holds them.
struct Holder {
    Fresh<std::vector<int>> list;  // class type: default-constructed
    Fresh<int> count;              // scalar: zero
    Fresh<uint64_t, 7ull> seeded;  // scalar with a named initial value
    Fresh<int*> link;              // pointer: null
    int plain = 0;                 // not run-time state: copied
};

/// A holder whose every member is away from its initial value.
Holder Filled() {
    Holder h;
    h.list = std::vector<int>{1, 2, 3};
    h.count = 5;
    h.seeded = 9;
    h.link = &gTarget;
    h.plain = 4;
    return h;
}

struct Seen {
    size_t listSize;
    int count;
    uint64_t seeded;
    const int* link;
    int plain;
};

Seen Look(const Holder& h) {
    return {h.list.size(), h.count, h.seeded, h.link, h.plain};
}

}  // namespace

TEST(FreshTest, CopiesStartOverMovesAndValuesKeep) {
    struct Case {
        const char* what;
        Seen (*run)();
        Seen want;
    };
    const Case cases[] = {
        {"the holder as filled", [] { return Look(Filled()); }, {3, 5, 9, &gTarget, 4}},
        {"a copy (the compiler's copy constructor, as Clone makes it)",
         [] {
             const Holder original = Filled();
             const Holder copy(original);
             return Look(copy);
         },
         {0, 0, 7, nullptr, 4}},
        {"the original after it was copied",
         [] {
             const Holder original = Filled();
             const Holder copy(original);
             (void)copy;
             return Look(original);
         },
         {3, 5, 9, &gTarget, 4}},
        {"a move: class-type state moves along, scalars start over",
         [] {
             Holder original = Filled();
             const Holder moved(std::move(original));
             return Look(moved);
         },
         {3, 0, 7, nullptr, 4}},
        {"a move-assigned class-type member keeps the value",
         [] {
             Holder h;
             Fresh<std::vector<int>> other(std::vector<int>{4, 5});
             h.list = std::move(other);
             return Look(h);
         },
         {2, 0, 7, nullptr, 0}},
        {"values taken out of the members are the values",
         [] {
             const Holder original = Filled();
             const std::vector<int> list = original.list;
             const int count = original.count;
             const uint64_t seeded = original.seeded;
             int* const link = original.link;
             return Seen{list.size(), count, seeded, link, original.plain};
         },
         {3, 5, 9, &gTarget, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen got = c.run();
        EXPECT_EQ(got.listSize, c.want.listSize);
        EXPECT_EQ(got.count, c.want.count);
        EXPECT_EQ(got.seeded, c.want.seeded);
        EXPECT_EQ(got.link, c.want.link);
        EXPECT_EQ(got.plain, c.want.plain);
    }
}
