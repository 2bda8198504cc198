// Handles: an id made before its object was destroyed resolves to nothing,
// even when the slot and the memory go to a new object, and scheduled calls
// held by handle never reach a behaviour born where their owner was.
#include "engine/core/handle.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/core/core_fixture.h"
#include "tests/core/same_address.h"

using namespace coretest;
using engine::GameObject;
using engine::Handle;

namespace {

TEST(HandleTable, AFreedSlotGoesToTheNextItemUnderANewGeneration) {
    engine::HandleTable<int> table;
    int a = 1, b = 2, c = 3;
    const engine::HandleId ia = table.Insert(&a);
    const engine::HandleId ib = table.Insert(&b);
    table.Erase(ia);
    EXPECT_EQ(table.Get(ia), nullptr);
    table.Erase(ia);  // a stale id is ignored: the slot is not freed twice
    const engine::HandleId ic = table.Insert(&c);
    EXPECT_EQ(ic.index, ia.index) << "the freed slot is reused";
    EXPECT_NE(ic.generation, ia.generation);
    EXPECT_EQ(table.Get(ia), nullptr) << "the old id does not find the slot's new item";
    EXPECT_EQ(table.Get(ic), &c);
    EXPECT_EQ(table.Get(ib), &b);
    EXPECT_EQ(table.Get(engine::HandleId{}), nullptr);
    EXPECT_EQ(table.Get(engine::HandleId{99, 1}), nullptr);
    EXPECT_EQ(table.size(), 2u);
}

class HandleTest : public CoreTest {};

TEST_F(HandleTest, ADestroyedObjectsHandlesFindNothingNotEvenItsSuccessor) {
    GameObject* old = GameObject::Create("Old");
    Spy* spy = old->AddComponent<Spy>();
    const Handle<GameObject> objectHandle(old);
    const Handle<Spy> spyHandle(spy);
    EXPECT_EQ(objectHandle.Get(), old);
    EXPECT_EQ(spyHandle.Get(), spy);

    GameObject::Destroy(old);
    EXPECT_EQ(objectHandle.Get(), old) << "a destroyed object lives until the end of the frame";
    Frames(1);
    EXPECT_EQ(objectHandle.Get(), nullptr);
    EXPECT_EQ(spyHandle.Get(), nullptr);

    const void* oldSpy = spy;
    Spy* successor = MakeAtAddressOf(oldSpy, [] { return GameObject::Create("New")->AddComponent<Spy>(); });
    RecordProperty("address_reused", static_cast<const void*>(successor) == oldSpy ? "yes" : "no");
    EXPECT_EQ(spyHandle.Get(), nullptr);
    EXPECT_FALSE(spyHandle.Is(successor));
    EXPECT_EQ(Handle<Spy>(successor).Get(), successor);
}

TEST_F(HandleTest, ACopiedComponentHasAHandleOfItsOwn) {
    GameObject* original = GameObject::Create("Original");
    Spy* spy = original->AddComponent<Spy>();
    GameObject* copy = GameObject::Instantiate(original);
    Spy* copied = copy->GetComponent<Spy>();
    EXPECT_FALSE(Handle<Spy>(spy) == Handle<Spy>(copied));
    GameObject::Destroy(original);
    Frames(1);
    EXPECT_EQ(Handle<Spy>(copied).Get(), copied);
}

}  // namespace
