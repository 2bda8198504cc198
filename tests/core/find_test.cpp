// Path lookups: GameObject::Find (active only, any depth, "/" anchors at a
// root) and Transform::Find (relative, inactive children too).
#include <gtest/gtest.h>

#include "tests/core/core_fixture.h"

using namespace coretest;
using engine::GameObject;

// Checks path lookups against one scene whose names clash on purpose: Canvas and AllParent occur
// twice, and so does Btn, once under an inactive parent. GameObject::Find may match at any depth
// but skips inactive objects, while Transform::Find starts at the direct children of one transform
// and sees inactive ones. Scene::FindByPath supplies the starting points and also reaches inactive
// objects.
class FindTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Load(R"({"objects": [
            {"name": "Canvas", "children": [
                {"name": "AllParent", "children": [
                    {"name": "MainMenu", "children": [{"name": "Btn"}]},
                    {"name": "Hidden", "active": false, "children": [{"name": "Btn"}]}]}]},
            {"name": "World", "children": [{"name": "Canvas", "children": [{"name": "AllParent"}]}]}]})");
    }
};

TEST_F(FindTest, GameObjectFindRules) {
    struct Case {
        const char* path;
        const char* expectedFullPath;  // nullptr: not found
    };
    const Case cases[] = {
        {"Canvas/AllParent/MainMenu/Btn", "Canvas/AllParent/MainMenu/Btn"},
        {"MainMenu/Btn", "Canvas/AllParent/MainMenu/Btn"},          // any depth
        {"/Canvas/AllParent", "Canvas/AllParent"},                  // anchored at a root
        {"/AllParent", nullptr},                                     // not a root
        {"World/Canvas/AllParent", "World/Canvas/AllParent"},
        {"Hidden/Btn", nullptr},                                     // inactive
        {"Canvas/Nope", nullptr},
        {"Btn", "Canvas/AllParent/MainMenu/Btn"},                    // first in scene order
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Find(c.path);
        if (!c.expectedFullPath) {
            EXPECT_EQ(go, nullptr) << c.path;
        } else {
            // ASSERT leaves the test on failure, so the next line does not dereference null.
            ASSERT_NE(go, nullptr) << c.path;
            // Compares full paths because a name alone would not show which of two objects was
            // found: "Btn" must give the one under MainMenu, not the one under Hidden.
            EXPECT_EQ(go->transform()->GetPath(), c.expectedFullPath) << c.path;
        }
    }
}

TEST_F(FindTest, TransformFindIsRelativeAndSeesInactiveChildren) {
    engine::Transform* all = scene->FindByPath("Canvas/AllParent")->transform();
    // GameObject::Find refuses this same object in the test above because Hidden is inactive.
    ASSERT_NE(all->Find("Hidden/Btn"), nullptr);
    EXPECT_EQ(all->Find("Hidden/Btn")->GetPath(), "Canvas/AllParent/Hidden/Btn");
    EXPECT_EQ(all->Find("MainMenu/"), all->Find("MainMenu")) << "a trailing slash names the same child";
    EXPECT_EQ(all->Find("Btn"), nullptr) << "relative paths start at direct children";
    EXPECT_EQ(scene->FindByPath("/Canvas/AllParent/Hidden"), all->Find("Hidden")->gameObject);
}
