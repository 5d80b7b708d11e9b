/*
 * Tests the obstacles that the penguin collects: groups of coins, gems and the chest. Contacts are
 * made by hand and passed to CollidePostBegin, and the results are read from the statistics and
 * from which pieces are still active. Init places an obstacle and restores its pieces,
 * UpdateObstacle draws coins towards the penguin, and PreRemove comes before a return to the pool.
 * Pooled copies are used again, so what one run hid or moved has to be undone by the next Init.
 */
#include <gtest/gtest.h>

#include "CourseTestSupport.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/Resources.h"
#include "progression/BitManager.h"
#include "world/ChestObstacle.h"
#include "world/CoinObstacle.h"
#include "world/GemObstacle.h"

using namespace engine;

namespace coursetest {
namespace {

using Modules::General::Obsolete::ObjectPoolHelper;

class PickUpTest : public CourseTest {
protected:
    // Fills in the collider alone, which is enough for a group to tell which of its pieces was
    // touched.
    static CustomCollision2D Touch(Collider2D* collider) {
        CustomCollision2D contact;
        contact.collider = collider;
        return contact;
    }
    static Collider2D* PieceCollider(Transform* piece) { return piece->gameObject()->GetComponent<Collider2D>(); }
};

TEST_F(PickUpTest, CoinsWithinTheMagnetRadiusFlyToThePenguinAxisByAxis) {
    auto* coins = Make<CoinObstacle>("Coin");  // coins at x -50, 0, 50; radius 100; speed (600, 60) per second
    coins->Init({0, 0, 0}, 1000);
    ASSERT_EQ(coins->coinsTransform.size(), 3u);
    // In the second case the first coin is 30 and 80 units away: 900 + 6400 = 7300 is within
    // 10000, so it moves. Its x step of 60 is cut to the 30 that are left, while y goes the full
    // 6. The last coin has 4900 + 6400 = 11300 and stays.
    const struct {
        Vector2 penguin;
        Vector3 first, last;
    } cases[] = {
        // Squared distance exactly 100^2: attracted; the step (60, 6) passes x and not y.
        {{-50, 100}, {-50, 6, 0}, {50, 0, 0}},
        {{-20, 80}, {-20, 6, 0}, {50, 0, 0}},
        {{-50, 100.01f}, {-50, 0, 0}, {50, 0, 0}},
    };
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The case before has moved the coins, so they go back to their starting places first.
            coins->coinsTransform[i]->SetLocalPosition({coins->initialCoinsPosition[i].x, 0, 0});
        }
        coins->UpdateObstacle(0.1f, 0, c.penguin, 0, {});
        EXPECT_EQ(coins->coinsTransform[0]->position(), c.first) << c.penguin.x << "," << c.penguin.y;
        EXPECT_EQ(coins->coinsTransform[2]->position(), c.last);
    }
}

TEST_F(PickUpTest, TheMoneyMagnetBoosterSpeedsTheCoinsUp) {
    auto* bitObject = GameObject::Create("Bits");
    // The object stays inactive until its list is filled, so that BitManager starts with the
    // booster already in place.
    bitObject->SetActive(false);
    auto* bits = bitObject->AddComponent<BitManager>();
    auto* bat = GameObject::Create("Bat")->AddComponent<BitInfo>();
    bat->type = BitType::Bit;
    // A value of 100 doubles the speed: the y step of 60 x 0.1 = 6 becomes 12.
    bat->boosterInfos = {{BitBoosterType::MoneyMagnet, 100}};
    bits->rumblehornBitInfos = {bat};
    bitObject->SetActive(true);
    auto* coins = Make<CoinObstacle>("Coin");
    coins->Init({0, 0, 0}, 1000);
    coins->UpdateObstacle(0.1f, 0, {-50, 100}, 0, {});
    EXPECT_EQ(coins->coinsTransform[0]->position(), Vector3(-50, 12, 0));
}

TEST_F(PickUpTest, EachCoinIsTakenOnceAndDoubled) {
    auto* coins = Make<CoinObstacle>("Coin");  // weight 10
    coins->Init({0, 0, 0}, 1000);
    const float before = statistics->Coins();
    for (int i : {0, 2}) coins->CollidePostBegin(Touch(PieceCollider(coins->coinsTransform[i])));
    // Two coins of weight 10, each counted double, give 40.
    EXPECT_FLOAT_EQ(statistics->Coins() - before, 2 * 2 * 10);
    EXPECT_FALSE(coins->coinsTransform[0]->gameObject()->activeSelf());
    EXPECT_TRUE(coins->coinsTransform[1]->gameObject()->activeSelf());
    EXPECT_FALSE(coins->coinsTransform[2]->gameObject()->activeSelf());
    float duration = 0;
    // Coins don't deflect the penguin: the velocity comes back as it went in and the duration is
    // set to -1.
    EXPECT_EQ(coins->RecalculateFlyingVelocity({-700, -300}, duration, {0, 90}), Vector2(-700, -300));
    EXPECT_FLOAT_EQ(duration, -1);
}

// One coin is taken and another pulled away before the group returns to its pool, so the next Init
// has both a hidden and a displaced piece to restore. Local positions are compared because the
// group itself now stands at x 500.
TEST_F(PickUpTest, APooledCoinGroupComesBackWhole) {
    Template* source = Resources::Load<Template>("Coin");
    GameObject* copy = ObjectPoolHelper::Clone(source, true);
    auto* coins = copy->GetComponent<CoinObstacle>();
    coins->Init({0, 0, 0}, 1000);
    coins->CollidePostBegin(Touch(PieceCollider(coins->coinsTransform[1])));
    coins->UpdateObstacle(0.1f, 0, {-50, 100}, 0, {});  // the first coin flies off its place
    coins->PreRemove();
    ObjectPoolHelper::ReturnToPool(copy);

    GameObject* again = ObjectPoolHelper::Clone(source, true);
    // The pointer taken from the first copy is used again below, which works only if the pool
    // hands back the same object.
    ASSERT_EQ(again, copy);
    coins->Init({500, 0, 0}, 1000);
    ASSERT_EQ(coins->coinsTransform.size(), 3u);
    const float xs[] = {-50, 0, 50};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(coins->coinsTransform[i]->gameObject()->activeSelf()) << i;
        EXPECT_EQ(coins->coinsTransform[i]->localPosition(), Vector3(xs[i], 0, 0)) << i;
    }
}

TEST_F(PickUpTest, ATouchedGemAddsItsWeightAndHidesItsColliderAndSkeleton) {
    auto* gems = Make<GemObstacle>("Gem");
    gems->Init({0, 0, 0}, 1000);
    ASSERT_EQ(gems->gems.size(), 2u);
    const float before = statistics->Gems();
    // The pair is copied out because PreRemove empties the list, and the same two objects are
    // checked again after the second Init.
    auto [collider, skeleton] = gems->gems[0];
    gems->CollidePostBegin(Touch(collider));
    EXPECT_FLOAT_EQ(statistics->Gems() - before, 10);
    EXPECT_FALSE(collider->gameObject()->activeSelf());
    EXPECT_FALSE(skeleton->gameObject()->activeSelf());
    EXPECT_TRUE(gems->gems[1].first->gameObject()->activeSelf());
    EXPECT_TRUE(gems->gems[1].second->gameObject()->activeSelf());
    gems->PreRemove();
    EXPECT_TRUE(gems->gems.empty());
    gems->Init({0, 0, 0}, 1000);
    EXPECT_TRUE(collider->gameObject()->activeSelf());
    EXPECT_TRUE(skeleton->gameObject()->activeSelf());
}

// The win is recorded at the moment of contact, but the event waits for the opening animation to
// end. The collider is switched off at once, so the chest can't be touched again while it opens.
TEST_F(PickUpTest, TheChestIsWonOnContactAndAnnouncedWhenItHasOpened) {
    auto* chest = Make<ChestObstacle>("Chest");
    int opened = 0;
    ChestObstacle::OnChestOpened() += [&opened] { ++opened; };
    chest->Init({0, 0, 0}, 1000);
    SkeletonAnimation* skeleton = chest->obstacleAnimation.get();
    EXPECT_EQ(skeleton->AnimationName(0), "");  // still until touched
    // Cleared first, so that it is the contact that sets it.
    statistics->SetIsGameChestGot(false);
    // An empty contact will do, as there are no separate pieces to tell apart.
    chest->CollidePostBegin({});
    EXPECT_TRUE(statistics->IsGameChestGot());
    EXPECT_FALSE(chest->obstacleCollider->enabled());
    // The animation is still running after 0.3 s and over by 0.6 s, so the event belongs to the
    // second step.
    skeleton->Update(0.3f);
    EXPECT_EQ(opened, 0);
    skeleton->Update(0.3f);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(skeleton->gameObject()->activeSelf());
}

}  // namespace
}  // namespace coursetest
