// Transforms: re-parenting keeps the world placement under rotated and
// scaled parents; Euler angles round-trip in the engine's convention.
#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "tests/core/core_fixture.h"

using namespace coretest;
using engine::GameObject;
using engine::Vector3;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST_F(CoreTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    GameObject* parent = GameObject::Create("P");
    parent->transform()->localPosition = {3, -1, 2};
    parent->transform()->SetLocalEulerAngles({30, 45, 10});
    parent->transform()->localScale = {2, 2, 2};
    GameObject* child = GameObject::Create("C");
    child->transform()->localPosition = {1, 2, 3};
    child->transform()->SetLocalEulerAngles({0, 90, 0});
    const Vector3 worldPos = child->transform()->position();
    const engine::Quaternion worldRot = child->transform()->rotation();

    child->transform()->SetParent(parent->transform(), true);
    ExpectNear(child->transform()->position(), worldPos);
    EXPECT_NEAR(std::fabs(glm::dot(child->transform()->rotation(), worldRot)), 1.0f, 1e-5f);
    ExpectNear(child->transform()->lossyScale(), {1, 1, 1});
    ExpectNear(child->transform()->forward(), worldRot * engine::axis::forward);

    const Vector3 local = child->transform()->localPosition;
    child->transform()->SetParent(nullptr, false);
    ExpectNear(child->transform()->position(), local);
    EXPECT_EQ(scene->roots().back(), child->transform());
}

TEST(EulerTest, RoundTripsNearTheSeamAndAtVerticalPitch) {
    const Vector3 cases[] = {{0, 0, 0},     {359.9f, 0, 0}, {0, 359.99f, 0.01f}, {10, 20, 30},
                             {300, 200, 100}, {89.5f, 30, 0}, {270.5f, 10, 20}};
    for (const Vector3& e : cases) {
        const Vector3 back = engine::QuaternionToEuler(engine::EulerToQuaternion(e));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            EXPECT_NEAR(std::fabs(engine::DeltaAngle(back[i], e[i])), 0.0f, 2e-2f) << e.x << " " << e.y << " " << e.z;
        }
    }
    // At exactly ±90 pitch the roll folds into the yaw; the rotation itself survives.
    for (float pitch : {90.0f, -90.0f}) {
        const engine::Quaternion q = engine::EulerToQuaternion({pitch, 40, 25});
        const engine::Quaternion back = engine::EulerToQuaternion(engine::QuaternionToEuler(q));
        EXPECT_NEAR(std::fabs(glm::dot(q, back)), 1.0f, 1e-4f);
        EXPECT_NEAR(engine::QuaternionToEuler(q).z, 0.0f, 1e-3f);
    }
}

TEST(EulerTest, AppliesZThenXThenYAboutTheParentAxes) {
    // Yaw 90 turns forward (+z) to +x; pitch 90 turns forward to −y (nose down).
    ExpectNear(engine::EulerToQuaternion({0, 90, 0}) * engine::axis::forward, {1, 0, 0});
    ExpectNear(engine::EulerToQuaternion({90, 0, 0}) * engine::axis::forward, {0, -1, 0});
    // Roll is applied first, so with yaw 90 and roll 90 the up axis ends up along −z... then yawed.
    const engine::Quaternion q = engine::EulerToQuaternion({0, 90, 90});
    ExpectNear(q * engine::axis::up, engine::AngleAxis(90, engine::axis::up) * (engine::AngleAxis(90, engine::axis::forward) * engine::axis::up));
}

TEST_F(CoreTest, RotateAboutOwnOrWorldAxes) {
    GameObject* go = GameObject::Create("R");
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    go->transform()->Rotate(Vector3(90, 0, 0), engine::Space::Self);  // pitch about its own x (world −z)
    ExpectNear(go->transform()->forward(), {0, -1, 0});
    go->transform()->SetLocalEulerAngles({0, 90, 0});
    go->transform()->Rotate(Vector3(90, 0, 0), engine::Space::World);  // about world x
    ExpectNear(go->transform()->forward(), {1, 0, 0});
    ExpectNear(go->transform()->up(), {0, 0, 1});
}
