// Ray casts, layer masks and physics components declared in scene files.
#include "engine/core/log.h"
#include "engine/core/scene_loader.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/mesh_collider.h"
#include "tests/physics/physics_fixture.h"

namespace physicstest {
namespace {

using engine::Vector3;

// Casts one ray down the z axis again and again, changing only the mask and the maximum length, so
// each row shows one rule. The ball and the wall get their layers after they are created, which is
// why both are refreshed before the first cast.
TEST_F(PhysicsTest, RaycastRespectsMaskDistanceAndTriggers) {
    // Along +z from the origin: a trigger at z 2, a ball (layer Balls) at z 5, a wall (layer Ground) at z 10.
    Box("Trigger", {0, 0, 2}, {2, 2, 0.5f}, true);
    // Radius 0.5 around z 5 puts the near side of the ball at z 4.5, the distance the table
    // expects.
    auto* ball = Ball("Ball", {0, 0, 5}, 0.5f);
    Rb(ball)->useGravity = false;
    // Numbers 8 and 9 have to agree with the names Balls and Ground, since the masks below are
    // looked up by name and must come out as 1 << 8 and 1 << 9.
    ball->layer = 8;
    auto* wall = Box("Wall", {0, 0, 10}, {4, 4, 1});
    wall->layer = 9;
    Refresh(ball);
    Refresh(wall);
    const int balls = engine::LayerMask::GetMask({"Balls"});
    const int ground = engine::LayerMask::GetMask({"Ground"});
    EXPECT_EQ(balls, 1 << 8);
    EXPECT_EQ(engine::LayerMask::GetMask({"Balls", "Ground"}), (1 << 8) | (1 << 9));
    struct Case {
        const char* what;
        float maxDistance;
        int mask;
        engine::GameObject* expected;
        float distance;
    };
    // The wall is 1 deep around z 10, so its near face is at 9.5. A length of 4.4 ends just before
    // the ball's surface at 4.5, and 4.6 just reaches it.
    const Case cases[] = {
        {"first solid hit, trigger skipped", 100, ~0, ball, 4.5f},
        {"mask leaves the ball out", 100, ground, wall, 9.5f},
        {"mask of the ball only", 100, balls, ball, 4.5f},
        {"too short", 4.4f, ~0, nullptr, 0},
        {"just long enough", 4.6f, ~0, ball, 4.5f},
        {"nothing on the mask", 100, 1 << 3, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RaycastHit hit;
        // The direction has length 2 on purpose of the check: distances must still come out in
        // world units. If its length scaled the ray, 4.4 would reach z 8.8 and the "too short" row
        // would find the ball.
        const bool found = engine::Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, hit);
        EXPECT_EQ(found, c.expected != nullptr);
        // On a miss the expected object is null, so the fresh hit has to report no object as well.
        EXPECT_EQ(hit.gameObject(), c.expected);
        if (!c.expected) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        // The ball's hit must carry its rigidbody, while the wall, a collider without one, must
        // leave the field null.
        EXPECT_EQ(hit.rigidbody, c.expected == ball ? Rb(ball) : nullptr);
    }
    // A ball that left the world is not hit any more.
    ball->SetActive(false);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~0, hit));
    EXPECT_EQ(hit.gameObject(), wall);
    // A zero direction points nowhere, so the cast has to report a miss even though the ball's
    // former line still holds a wall.
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, ~0, hit));
}

// No step runs between SetPosition and the casts, so the queries have to see the new place
// straight away: the old line at x 0 is empty and the one at x 3 finds the ball.
TEST_F(PhysicsTest, RaycastSeesMovedBallsAtOnce) {
    auto* ball = Ball("Ball", {0, 0, 5});
    Rb(ball)->useGravity = false;
    Rb(ball)->SetPosition({3, 0, 5});
    engine::RaycastHit hit;
    EXPECT_FALSE(engine::Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, ~0, hit));
    EXPECT_TRUE(engine::Physics::Raycast({3, 0, 0}, {0, 0, 1}, 100, ~0, hit));
}

// An unknown name adds no bit and doesn't spoil the others: the mask stays 1 << 8. The capture is
// created before the lookup so that it is there when the message is logged.
TEST_F(PhysicsTest, UnknownLayerNameIsLoggedAndLeftOut) {
    engine::LogCapture log;
    EXPECT_EQ(engine::LayerMask::GetMask({"Balls", "NoSuchLayer"}), 1 << 8);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    EXPECT_EQ(engine::LayerMask::NameToLayer("Ground"), 9);
}

// Takes a scene the whole way from JSON text to simulated bodies: parse, build, make active, then
// activate the loaded objects. Only after that last call are bodies counted and rays cast.
TEST_F(PhysicsTest, ComponentsAreDeclaredInSceneFiles) {
    // Six objects with one collider each, the trigger included, give the six bodies counted below;
    // the rigidbody on "0" shares the body of its sphere. The settings block ties the name Balls
    // to layer 8, which "0" then uses by name.
    const char* text = R"({
      "settings": { "fixedTimestep": 0.02, "layers": { "8": "Balls" } },
      "objects": [
        { "name": "CubeBottom", "transform": { "position": [0, -0.5, 0] },
          "components": [ { "type": "BoxCollider", "size": [20, 1, 20], "friction": 0.4, "bounciness": 0.3 } ] },
        { "name": "Ring", "transform": { "position": [0, 3, 4] },
          "components": [ { "type": "TorusCollider", "majorRadius": 0.45, "minorRadius": 0.03, "segments": 20 } ] },
        { "name": "Post", "components": [ { "type": "CapsuleCollider", "radius": 0.1, "height": 3, "direction": 1,
                                            "center": [5, 1.5, 4] } ] },
        { "name": "Trigger", "components": [ { "type": "SphereCollider", "radius": 2, "isTrigger": true,
                                               "center": [-5, 0, 0] } ] },
        { "name": "Ramp", "components": [ { "type": "MeshCollider", "vertices": [[8, 0.5, 0], [9, 0.5, 0], [8, 0.5, 1]],
                                            "triangles": [0, 2, 1] } ] },
        { "name": "0", "layer": "Balls", "transform": { "position": [0, 1, 0] },
          "components": [ { "type": "SphereCollider", "radius": 0.25 },
                          { "type": "Rigidbody", "mass": 0.6, "useGravity": false, "drag": 0.1, "angularDrag": 0.5,
                            "isKinematic": false, "velocity": [1, 0, 0], "collisionDetectionMode": "Continuous" } ] }
      ] })";
    std::vector<std::string> errors;
    auto built =
        engine::SceneLoader::Build(engine::Json::parse(text, nullptr, true, true), "physics.json", &errors);
    // Stops here on failure, because the code below hands the scene over and works on it.
    ASSERT_TRUE(built);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
    engine::SceneManager::SetActiveScene(std::move(built));
    // The unique pointer was moved away above, so the fixture's scene pointer is fetched again;
    // the lookups that follow then work on the loaded scene.
    scene = engine::SceneManager::ActiveScene();
    scene->ActivateLoaded();
    EXPECT_EQ(World()->bodyCount(), 6);
    auto* ball = scene->FindByPath("0");
    auto* rb = Rb(ball);
    EXPECT_FLOAT_EQ(rb->mass, 0.6f);
    EXPECT_FALSE(rb->useGravity);
    EXPECT_EQ(rb->velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(ball->layer, 8);
    // Published fields read back by name (scenario scripts and UI bindings use these).
    const engine::TypeInfo* t = rb->GetTypeInfo();
    ASSERT_NE(t->FindField("velocity"), nullptr);
    // Read before any step runs, because the body has drag and its speed would no longer be
    // exactly 1.
    EXPECT_EQ(t->FindField("velocity")->get(rb), engine::Json::array({1.0f, 0.0f, 0.0f}));
    Steps(1);
    EXPECT_GT(ball->transform()->position().x, 0.0f);
    engine::RaycastHit hit;
    // The capsule is 3 tall along y around y 1.5, so its top is at 1.5 + 1.5 = 3. The floor's top
    // at y 0 lies on the same ray, so the nearest hit has to win.
    ASSERT_TRUE(engine::Physics::Raycast({5, 5, 4}, {0, -1, 0}, 10, ~0, hit));
    EXPECT_EQ(hit.gameObject()->name, "Post");
    EXPECT_NEAR(hit.point.y, 3.0f, 1e-3f);
    // The point is 0.2 in from the triangle's corner on both axes, well inside it. The index order
    // 0, 2, 1 makes the cross product of its edges point up, towards the start of the ray.
    ASSERT_TRUE(engine::Physics::Raycast({8.2f, 1, 0.2f}, {0, -1, 0}, 10, ~0, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ramp");
    // x 0.45 is the major radius, so the ray meets the tube at its crest: 3 + 0.03 = 3.03. A ray
    // through the ring's centre would miss it.
    ASSERT_TRUE(engine::Physics::Raycast({0.45f, 5, 4}, {0, -1, 0}, 10, ~0, hit));
    EXPECT_EQ(hit.gameObject()->name, "Ring");
    EXPECT_NEAR(hit.point.y, 3.03f, 2e-3f);
    const engine::TypeInfo* box = engine::TypeRegistry::Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->FindField("bounciness"), nullptr);
}

TEST_F(PhysicsTest, BadMeshIsLoggedAndLeftOut) {
    engine::LogCapture log;
    auto* go = engine::GameObject::Create("Broken", nullptr, scene);
    auto* mesh = go->AddComponent<engine::MeshCollider>();
    // With three vertices the valid indices are 0 to 2, so the 7 must get the mesh rejected with a
    // message that names the object, and no body is made.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    Refresh(go);
    EXPECT_TRUE(log.Contains("Broken"));
    EXPECT_EQ(World()->bodyCount(), 0);
    // The same component is given a good mesh, this time without a refresh: one step has to be
    // enough for the body to appear.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 2, 1});
    Steps(1);
    EXPECT_EQ(World()->bodyCount(), 1);
}

}  // namespace
}  // namespace physicstest
