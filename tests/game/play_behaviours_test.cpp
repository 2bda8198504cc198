// The arena behaviours: the ball shadow's fade and widening, and the ring and
// trigger reports, which pass only tagged balls named by their index.
#include <gtest/gtest.h>

#include "play_fixture.h"
#include "src/game/ball_script.h"
#include "src/game/basket_ring_collision.h"
#include "src/game/dunk_trigger.h"

namespace playtest {

TEST(BallShadowTest, SpreadWithHeight) {
    struct Case {
        float distance, k;
    };
    for (const Case& c :
         {Case{0.4f, 0}, Case{1, 0}, Case{4.2f, 3.2f / 7}, Case{6.6f, 0.8f}, Case{8, 0.8f}, Case{99, 0.8f}}) {
        EXPECT_NEAR(game::BallScript::ShadowSpread(c.distance), c.k, 1e-6f) << c.distance;
    }
}

class ArenaReportTest : public PlayTest {
protected:
    /// A collider on a new object named `name` with `tag`.
    Collider* Other(const std::string& name, const std::string& tag) {
        GameObject* go = GameObject::Create(name, nullptr, scene);
        go->tag = tag;
        return go->AddComponent<SphereCollider>();
    }
};

TEST_F(ArenaReportTest, TriggerAndRingPassOnlyTaggedBallsNamedByIndex) {
    auto* upper = GameObject::Create("Upper", nullptr, scene)->AddComponent<game::DunkTrigger>();
    auto* ring = GameObject::Create("basketRing", nullptr, scene)->AddComponent<game::BasketRingCollision>();
    scene->Frame(1.0 / 60);  // Start finds the controller
    ASSERT_EQ(upper->mainScriptScript, main);
    ASSERT_EQ(ring->mainScriptComp, main);

    upper->OnTriggerEnter(Other("2", "ballTag"));
    EXPECT_EQ(PerBall("ballEnteredUpperDunkTrigger")[2], 1);
    Collision touch;
    touch.gameObject = GameObject::Create("3", nullptr, scene);
    touch.gameObject->tag = "ballTag";
    ring->OnCollisionEnter(touch);
    EXPECT_EQ(PerBall("ballCollidedBasketRing")[3], 1);

    LogCapture log;
    upper->OnTriggerEnter(Other("1", "Untagged"));  // not a ball
    upper->OnTriggerEnter(Other("7", "ballTag"));   // tagged, but no ball slot
    upper->OnTriggerEnter(Other("ball", "ballTag"));
    touch.gameObject->name = "12";
    ring->OnCollisionEnter(touch);
    EXPECT_EQ(PerBall("ballEnteredUpperDunkTrigger")[1], 0);
    EXPECT_EQ(PerBall("ballCollidedBasketRing"), (std::array<int, 5>{0, 0, 0, 1, 0}));
    EXPECT_TRUE(log.Contains("named \"7\" is not a ball index"));
    EXPECT_TRUE(log.Contains("named \"12\" is not a ball index"));
}

}  // namespace playtest
