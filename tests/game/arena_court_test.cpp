// The arena as the game meets it: the scene contract of the court, the balls,
// the basket and the carousel, and the court's feel in the real physics — a
// full-strength flick from the middle is a perfect dunk for every ball, a slow
// one falls short, an off-centre one misses, and a ball dropped anywhere a
// throw can put it comes back to the tray.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/app/engine_types.h"
#include "engine/assets/sound_builder.h"
#include "engine/assets/texture_builder.h"
#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/collision.h"
#include "engine/core/engine_context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/torus_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/texture.h"
#include "src/art/art_types.h"
#include "src/controller/game_types.h"
#include "src/controller/main_script.h"
#include "src/game/ball_script.h"
#include "src/game/basket_ring_collision.h"
#include "src/game/dunk_trigger.h"
#include "src/game/play_rules.h"
#include "tests/game/main_scene_assets.h"

namespace arenatest {
namespace {

using namespace engine;
using game::DUNK_TRIGGER;
using game::MainScript;

// The path is absolute, taken from the source directory the build passes in, so the scene file is
// found whatever directory the test runs from.
const std::string kAssets = std::string(SWISHLINE_SOURCE_DIR) + "/assets";
// The step of every frame here, and also the frame time Flick hands to ComputeThrow. The two have
// to agree: a throw's velocity comes from a distance covered in one frame.
constexpr double kFrame = 1.0 / 60;

/// What each ball met since its release, as the scoring rules read it.
struct Record {
    bool upper = false, ring = false, ground = false;
    int dunks = 0, perfect = 0;
    bool landedBeforeDunk = false;  ///< a floor volume closed the throw, and then the ball scored
};
// Indexed by ball number. It is global because the probes live on scene objects and hold no link
// to the fixture. SetUp clears all of it, and Flick clears the one entry of the ball it throws.
std::array<Record, 5> gRecords;

/// Sits on a basket volume, the ring or the floor volume and records balls.
class Probe : public Behaviour {
    ENGINE_COMPONENT(Probe, Behaviour)
public:
    Probe() = default;
    Probe(const Probe&) = default;
    int kind = 0;  // 0 UPPER, 1 LOWER, 2 GROUND, 3 ring
    void OnTriggerEnter(Collider* other) override {
        const int b = Ball(other->gameObject);
        if (b < 0) return;
        Record& r = gRecords[static_cast<size_t>(b)];
        if (kind == 0) r.upper = true;
        if (kind == 1 && r.upper) r.dunks += 1, r.perfect += r.ring ? 0 : 1, r.landedBeforeDunk |= r.ground;
        const Rigidbody* body = other->gameObject->GetComponent<Rigidbody>();
        if (kind == 2 && game::PlayRules::ComesDown(!body->useGravity, body->velocity().y))
            r.ground = true, r.upper = r.ring = false;
    }
    void OnCollisionEnter(const Collision& c) override {
        const int b = Ball(c.gameObject);
        if (b >= 0 && kind == 3) gRecords[static_cast<size_t>(b)].ring = true;
    }

private:
    // Gives -1 for null and for anything without the ball tag, and both handlers drop negative
    // results. The tag is checked first, so a name is parsed for an index only when the object is
    // a ball. The index must stay below 5, the size of gRecords.
    static int Ball(GameObject* go) { return go && go->CompareTag("ballTag") ? game::PlayRules::BallIndexFromName(go->name) : -1; }
};

class Arena : public ::testing::Test {
protected:
    // Borrowed, like `camera` and `balls`: SetUp hands the scene over to SceneManager, so none of
    // these pointers may be used after the reset in TearDown.
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    std::array<Rigidbody*, 5> balls{};
    // Filled while the scene is built. Errors that still allow a scene to be built do not stop
    // SetUp; LoadsWithoutErrors reports them.
    std::vector<std::string> loadErrors;

    void SetUp() override {
        EngineContext::Reset();
        gametest::PrepareMainSceneAssets();
        Json doc;
        doc["settings"] = SceneLoader::ParseFile(kAssets + "/scenes/main.json")["settings"];
        doc["objects"] = Json::array();
        for (const char* p : {"arena/Court", "arena/LevelParent", "arena/BasketRingJoint", "arena/BallsParent",
                              "arena/cameraParentInGame", "arena/cameraParentMainMenu", "arena/Camera",
                              "arena/cameraReflection", "arena/BallSelectionParent", "arena/Lights"}) {
            Json ref;
            ref["prefab"] = p;
            doc["objects"].push_back(ref);
        }
        auto built = SceneLoader::Build(doc, "arena test", &loadErrors);
        ASSERT_TRUE(built);
        scene = built.get();
        SceneManager::SetActiveScene(std::move(built));
        {
            LogCapture quiet;  // the behaviours look for the controller, which this scene leaves out
            scene->ActivateLoaded();
            scene->Frame(kFrame);
        }
        camera = Find("Camera")->GetComponent<Camera>();
        camera->transform()->SetParent(Find("cameraParentInGame")->transform(), false);
        camera->transform()->localPosition = Vector3(0);
        camera->transform()->localRotation = IdentityRotation();
        for (int i = 0; i < 5; ++i) balls[static_cast<size_t>(i)] = Find("BallsParent/" + std::to_string(i))->GetComponent<Rigidbody>();
        Find("BasketRingJoint/UpperTrigger")->AddComponent<Probe>()->kind = 0;
        Find("BasketRingJoint/LowerTrigger")->AddComponent<Probe>()->kind = 1;
        Find("Court/GroundTrigger")->AddComponent<Probe>()->kind = 2;
        Find("Court/TrayTrigger")->AddComponent<Probe>()->kind = 2;
        Find("BasketRingJoint/basketRing")->AddComponent<Probe>()->kind = 3;
        gRecords = {};
        Run(1.0);  // the balls settle in the tray
    }
    void TearDown() override { EngineContext::Reset(); }

    // Reports a missing path by name and returns null. It uses EXPECT because gtest's ASSERT
    // macros return without a value and cannot stand in a function that returns one.
    GameObject* Find(const std::string& path) {
        GameObject* go = scene->FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    void Run(double seconds) {
        // Adding 1/60 repeatedly does not land exactly on the total, and a sum just under it would
        // run one frame too many. The small margin gives the whole count: Run(1.0) is 60 frames
        // and Run(1.6) is 96.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) scene->Frame(kFrame);
    }
    /// Where a held ball rides under the screen point (fractions of the screen).
    Vector3 DragPoint(float fx, float fy) const {
        // Fractions are scaled by the camera's current pixel size, so the same flick can be used
        // at any aspect. The point lies 20 units in front of the camera, and the ball rides 1.7
        // units above it in world space.
        return camera->ScreenToWorldPoint({fx * static_cast<float>(camera->pixelWidth()),
                                           fy * static_cast<float>(camera->pixelHeight()), 20}) +
               Vector3(0, 1.7f, 0);
    }
    // Limits x and y to the range of a grabbed ball and leaves z as the drag point gave it.
    static Vector3 Clamp(Vector3 p) {
        p.x = std::clamp(p.x, game::GameConstants::BALL_GRABBED_LIMIT_LEFT, game::GameConstants::BALL_GRABBED_LIMIT_RIGHT);
        p.y = std::clamp(p.y, game::GameConstants::BALL_GRABBED_LIMIT_BOTTOM, game::GameConstants::BALL_GRABBED_LIMIT_TOP);
        return p;
    }
    /// Holds ball `i` at screen point `from`, moves it to `to` in one frame and
    /// lets go, with the velocity the throw rules give.
    void Flick(int i, Vector2 from, Vector2 to) {
        Rigidbody* b = balls[static_cast<size_t>(i)];
        // Without this the held ball would begin to fall during the frame that separates the two
        // positions, and `prev` would not be the place it was put.
        b->useGravity = false;
        b->SetPosition(Clamp(DragPoint(from.x, from.y)));
        b->SetVelocity(Vector3(0));
        scene->Frame(kFrame);
        // Read back from the body after the frame, so the throw starts from where physics holds
        // the ball, including the clamp and any push from a contact.
        const Vector3 prev = b->position();
        // Kept unclamped on purpose of the call below: ComputeThrow receives both this target and
        // the clamped position the ball really has, so SetPosition must come before
        // `b->position()` is read.
        const Vector3 end = DragPoint(to.x, to.y);
        b->SetPosition(Clamp(end));
        b->useGravity = true;
        b->SetVelocity(game::PlayRules::ComputeThrow(prev, end, b->position(), 0, false, static_cast<float>(kFrame)).velocity);
        // Reset last, so contacts made while the ball was being held are not counted as part of
        // the throw.
        gRecords[static_cast<size_t>(i)] = Record{};
    }
    // The speed limit tells a resting ball from one passing through: at z -16, y -1.5 and x 0 a
    // ball moving at 4 units per second is not yet in the tray.
    bool InTray(int i) const {
        const Rigidbody* b = balls[static_cast<size_t>(i)];
        return b->position().z < -15 && b->position().y < -1 && std::abs(b->position().x) < 3.2f &&
               glm::length(b->velocity()) < 1.0f;
    }
};

// Adds one failure per error instead of comparing a count, so a single run lists every problem of
// the prefabs.
TEST_F(Arena, LoadsWithoutErrors) {
    for (const auto& e : loadErrors) ADD_FAILURE() << e;
}

TEST_F(Arena, BallsFollowTheSceneContract) {
    // The floor's layer is read from the scene, and the mask expected further down is built from
    // it. A floor on layer 9, for example, would require 1 << 9 = 512 and no other bit.
    const int groundLayer = Find("Court/CubeBottom")->layer;
    // Compared by address with the other balls' materials: they must use the same object, not
    // merely equal ones.
    const Material* shared = Find("BallsParent/0/ballMesh")->GetComponent<MeshRenderer>()->sharedMaterial().get();
    ASSERT_NE(shared, nullptr);
    for (int i = 0; i < 5; ++i) {
        const std::string path = "BallsParent/" + std::to_string(i);
        GameObject* ball = Find(path);
        EXPECT_TRUE(ball->CompareTag("ballTag")) << path;
        EXPECT_EQ(ball->layer, 8) << path;
        EXPECT_NE(ball->GetComponent<SphereCollider>(), nullptr) << path;
        EXPECT_EQ(ball->GetComponent<Rigidbody>()->collisionDetectionMode, CollisionDetectionMode::Continuous) << path;
        EXPECT_EQ(ball->GetComponent<game::BallScript>()->layerMaskGround, 1 << groundLayer) << path;
        EXPECT_EQ(Find(path + "/ballMesh")->GetComponent<MeshRenderer>()->sharedMaterial().get(), shared) << path;
        ParticleSystem* fire = Find(path + "/FireParticle")->GetComponent<ParticleSystem>();
        EXPECT_FALSE(fire->isPlaying()) << path;
        EXPECT_NE(Find("BallsParent/shadow" + std::to_string(i) + "/ballShadowMesh")->GetComponent<MeshRenderer>(), nullptr);
        // Waiting in the tray, in reach of a touch.
        EXPECT_LT(ball->transform()->position().z, -15.0f) << path;
        // Viewport coordinates run from 0 to 1 across the visible screen, seen through the in-game
        // camera that SetUp placed. The x and y limits therefore say that the waiting ball is on
        // screen and low enough to be picked up.
        const Vector3 s = camera->WorldToViewportPoint(ball->transform()->position());
        EXPECT_GT(s.x, 0.1f) << path;
        EXPECT_LT(s.x, 0.9f) << path;
        EXPECT_GT(s.y, 0.09f) << path;  // above the pause button's corner
        EXPECT_LT(s.y, 0.3f) << path;
    }
}

TEST_F(Arena, BasketHasItsRingEffectsAndThreeVolumes) {
    EXPECT_NE(Find("BasketRingJoint/basketRing")->GetComponent<TorusCollider>(), nullptr);
    EXPECT_NE(Find("BasketRingJoint/basketRing")->GetComponent<game::BasketRingCollision>(), nullptr);
    EXPECT_NE(Find("BasketRingJoint/colGroup2")->GetComponent<Collider>(), nullptr);
    for (const char* p : {"BasketRingJoint/basketRing/FireParticle", "BasketRingJoint/basketRing/PerfectParticle"})
        EXPECT_FALSE(Find(p)->GetComponent<ParticleSystem>()->isPlaying()) << p;
    const float ringY = Find("BasketRingJoint/basketRing")->transform()->position().y;
    std::map<DUNK_TRIGGER, int> roles;
    for (DUNK_TRIGGER role : {DUNK_TRIGGER::UPPER, DUNK_TRIGGER::LOWER, DUNK_TRIGGER::GROUND}) roles[role] = 0;
    for (const char* p : {"BasketRingJoint/UpperTrigger", "BasketRingJoint/LowerTrigger", "Court/GroundTrigger",
                          "Court/TrayTrigger"}) {
        GameObject* go = Find(p);
        EXPECT_TRUE(go->GetComponent<Collider>()->isTrigger) << p;
        const DUNK_TRIGGER role = go->GetComponent<game::DunkTrigger>()->triggerNum;
        roles[role] += 1;
        if (role == DUNK_TRIGGER::UPPER) {
            EXPECT_GT(go->transform()->position().y, ringY) << p;
        }
        if (role == DUNK_TRIGGER::LOWER) {
            EXPECT_LT(go->transform()->position().y, ringY) << p;
        }
    }
    EXPECT_EQ(roles[DUNK_TRIGGER::UPPER], 1);
    EXPECT_EQ(roles[DUNK_TRIGGER::LOWER], 1);
    EXPECT_EQ(roles[DUNK_TRIGGER::GROUND], 2);  // the floor ahead and the tray
}

// Eight balls stand 45 degrees apart, so turning the ring by -45 times p must bring ball p to the
// front: -135 degrees for ball 3. Front is measured as the smallest distance to the selection
// camera, which catches a wrong order as well as a wrong turning direction.
TEST_F(Arena, CarouselBallFacesTheCameraAtMinus45TimesItsPosition) {
    Transform* ring = Find("BallSelectionParent/ballSelection")->transform();
    const Vector3 cam = Find("BallSelectionParent/cameraBallSelect")->transform()->position();
    std::set<const Material*> materials;
    for (int p = 0; p < 8; ++p) {
        ring->SetLocalEulerAngles({0, -45.0f * static_cast<float>(p), 0});
        int nearest = -1;
        float best = 1e9f;
        for (int q = 0; q < 8; ++q) {
            const std::string path = "BallSelectionParent/ballSelection/ball" + std::to_string(q);
            const float d = glm::length(Find(path)->transform()->position() - cam);
            if (d < best) best = d, nearest = q;
        }
        EXPECT_EQ(nearest, p);
        const std::string path = "BallSelectionParent/ballSelection/ball" + std::to_string(p);
        EXPECT_NE(Find(path)->GetComponent<Collider>(), nullptr) << path;
        // A set of addresses drops repeats, so its size reaches 8 only when no two balls share a
        // material.
        materials.insert(Find(path + "/mesh")->GetComponent<MeshRenderer>()->sharedMaterial().get());
    }
    EXPECT_EQ(materials.size(), 8u);  // each ball shows its own design
}

TEST_F(Arena, FullFlickFromTheMiddleIsAPerfectDunkForEveryBall) {
    // 16:9, and a long 18:9 screen with the wider in-game field of view.
    struct Screen {
        float aspect, fov;
    };
    // The second field of view shows the same width on the narrower screen: tan(45°/2) · 9/16 =
    // 0.233, and tan(49.97°/2) · 9/18 gives 0.233 too. Changing one aspect or angle alone breaks
    // that match.
    for (const Screen& screen : {Screen{9.0f / 16, 45}, Screen{9.0f / 18, 49.97f}}) {
        camera->SetAspect(screen.aspect);
        camera->fieldOfView = screen.fov;
        for (int i = 0; i < 5; ++i) {
            // Straight up the middle, 12% of the screen height within one frame.
            Flick(i, {0.5f, 0.2f}, {0.5f, 0.32f});
            Run(1.6);
            const Record& r = gRecords[static_cast<size_t>(i)];
            EXPECT_EQ(r.dunks, 1) << "ball " << i << ", aspect " << screen.aspect;
            EXPECT_EQ(r.perfect, 1) << "ball " << i << ", aspect " << screen.aspect;
            // The record has been read by now. The wait lets this ball leave the basket and come
            // down before the next one is thrown through the same space.
            Run(4.0);
        }
    }
}

TEST_F(Arena, MissesFallShortOrGoWide) {
    struct Case {
        const char* what;
        Vector2 from, to;
    };
    // The slow flick covers 0.004 of the screen height in its frame, a thirtieth of the 0.12 of a
    // full one. The off-centre flick has the full speed but starts at 0.62 of the width, so only
    // its aim differs.
    for (const Case& c : {Case{"slow flick", {0.5f, 0.3f}, {0.5f, 0.304f}},
                          Case{"off-centre flick", {0.62f, 0.2f}, {0.62f, 0.32f}},
                          Case{"sideways flick", {0.4f, 0.25f}, {0.6f, 0.27f}}}) {
        Flick(2, c.from, c.to);
        Run(2.5);
        EXPECT_EQ(gRecords[2].dunks, 0) << c.what;
        // Without this, a ball that stuck somewhere or was not thrown at all would pass as a miss.
        EXPECT_TRUE(gRecords[2].ground) << c.what;
        // The same ball is used for every case, so it gets time to come to rest before it is
        // picked up again.
        Run(5.0);
    }
}

TEST_F(Arena, LowFlicksAreNeverLandedInTheHandAndDudsLand) {
    // Held as low as the finger can put it (the bottom of the screen pins the
    // ball inside the floor) and flicked: a dunk that no floor volume saw
    // first; a low, flat, slow push that never gets off the floor still lands.
    struct Case {
        const char* what;
        Vector2 from, to;
        bool dunk;
    };
    for (const Case& c : {Case{"low flick", {0.5f, 0.01f}, {0.5f, 0.1f}, true},
                          Case{"lower flick", {0.5f, 0.005f}, {0.5f, 0.06f}, true},
                          Case{"dud", {0.5f, 0.03f}, {0.515f, 0.043f}, false},
                          Case{"dud at the side", {0.3f, 0.03f}, {0.29f, 0.045f}, false}}) {
        Flick(2, c.from, c.to);
        Run(0.1);
        EXPECT_FALSE(gRecords[2].ground) << c.what << ": landed as it left the hand";
        Run(6.0);
        EXPECT_EQ(gRecords[2].dunks, c.dunk ? 1 : 0) << c.what;
        EXPECT_TRUE(gRecords[2].ground) << c.what;
        EXPECT_FALSE(gRecords[2].landedBeforeDunk) << c.what;
        EXPECT_TRUE(InTray(2)) << c.what;
    }
}

TEST_F(Arena, NothingHoldsABallItComesBackToTheTray) {
    // Drops on every ledge a throw can reach: the board's top, the ring, the
    // arm, the funnels' tops, the back corners, under the basket.
    const Vector3 ring = Find("BasketRingJoint/basketRing")->transform()->position();
    const Vector3 board = Find("BasketRingJoint/colGroup2")->transform()->position();
    const Vector3 arm = Find("BasketRingJoint/Arm")->transform()->position();
    struct Case {
        const char* what;
        Vector3 at;
    };
    // Basket cases are offsets from the parts themselves and follow them if the basket moves. The
    // funnels, corners and floor cases are fixed world positions and must be adjusted by hand if
    // the court changes.
    for (const Case& c : {Case{"board top", board + Vector3(0, 1.8f, 0)}, Case{"board top edge", board + Vector3(1.7f, 1.8f, 0)},
                          Case{"front rim", ring + Vector3(0, 0.7f, -1.1f)}, Case{"side rim", ring + Vector3(1.1f, 0.7f, 0)},
                          Case{"back rim by the board", ring + Vector3(0, 0.7f, 1.15f)}, Case{"arm", arm + Vector3(0, 0.8f, 0)},
                          Case{"left funnel", {-5.0f, 3.0f, -15.4f}}, Case{"right funnel", {5.0f, 3.0f, -15.4f}},
                          Case{"back left corner", {-6.5f, 4.0f, 10.5f}}, Case{"back right corner", {6.5f, 4.0f, 10.5f}},
                          Case{"under the basket", ring + Vector3(0, -2.0f, 0)},
                          // The lowest a held ball can be put (y -2.5, 20 units in front of the
                          // camera) lies partly inside the floor: it must come back up, not fall through.
                          Case{"held into the floor", {0, game::GameConstants::BALL_GRABBED_LIMIT_BOTTOM, -15}},
                          Case{"held into the floor at the side", {game::GameConstants::BALL_GRABBED_LIMIT_RIGHT, game::GameConstants::BALL_GRABBED_LIMIT_BOTTOM, -15}}}) {
        Rigidbody* b = balls[2];
        b->SetPosition(c.at);
        b->SetVelocity(Vector3(0));
        // Spin left from the previous case would change how the ball rolls off the ledge.
        b->SetAngularVelocity(Vector3(0));
        bool back = false;
        // Steps until the ball is home, for at most 8 seconds, so a quick return does not cost the
        // full time.
        for (double t = 0; t < 8.0 && !back; t += kFrame) {
            scene->Frame(kFrame);
            // The first half second does not count. The ball held into the floor starts at rest,
            // low, and exactly on the z limit of InTray, so a tiny shift could pass as a return
            // before physics had pushed it out.
            back = t > 0.5 && InTray(2);
        }
        EXPECT_TRUE(back) << c.what << ": ball at " << b->position().x << ", " << b->position().y << ", "
                          << b->position().z;
    }
}

}  // namespace
}  // namespace arenatest
