/*
 * Checks the shared helpers for numbers, vectors, lists and child objects, and the manager that
 * turns templates into obstacles, characters and scroll items. The number helpers run over small
 * tables of inputs and expected results. The content tests point the data path at their own
 * templates, fill the manager's public fields and then ask it for objects. Obstacle lookups give
 * nothing before InitializeTemplates, while scroll items are made without that call. Content that
 * was not set up comes back as an empty reference or null, and for characters and scroll items an
 * error is logged too.
 */
#include <array>
#include <map>
#include <string>

#include "SourcePaths.h"
#include "flight/BeatingCharacter.h"
#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "platform/core/Application.h"
#include "progression/CommonUtility.h"
#include "progression/ContentManager.h"
#include "screens/GUIScrollItem.h"
#include "screens/GUIScrollOfferWallItem.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class CommonUtilityTest : public testsupport::EngineTest {};

TEST_F(CommonUtilityTest, RoundToValueRoundsUpToAMultiple) {
    // Rounding goes towards positive infinity: 1234 / 100 = 12.34 becomes 13 steps, or 1300, and
    // -150 becomes -1 step, or -100. Exact multiples stay as they are.
    const struct {
        float source, step, rounded;
    } floats[] = {{1234, 100, 1300}, {1200, 100, 1200}, {1, 100, 100}, {0, 100, 0}, {-150, 100, -100}};
    for (const auto& c : floats) EXPECT_FLOAT_EQ(CommonUtility::RoundToValue(c.source, c.step), c.rounded) << c.source;
    // The same table for the overload that takes integers, without the negative case.
    const struct {
        int source, step, rounded;
    } ints[] = {{1234, 100, 1300}, {1200, 100, 1200}, {1, 100, 100}, {0, 100, 0}};
    for (const auto& c : ints) EXPECT_EQ(CommonUtility::RoundToValue(c.source, c.step), c.rounded) << c.source;
}

TEST_F(CommonUtilityTest, SolveQuadraticEquation) {
    // The smaller root comes first even when a is negative: -x² + 4 gives -2 and 2. With a = 0 the
    // equation is linear, and 2x - 4 puts 2 in both outputs. Without a solution both are -1, but
    // x² + 2x + 1 really has the root -1, so a caller must go by the returned flag and not by the
    // values.
    const struct {
        float a, b, c;
        bool solved;
        float minRoot, maxRoot;
    } cases[] = {
        {1, -3, 2, true, 1, 2},   {0, 2, -4, true, 2, 2},  {1, 0, 1, false, -1, -1},
        {0, 0, 5, false, -1, -1}, {-1, 0, 4, true, -2, 2}, {1, 2, 1, true, -1, -1},
    };
    for (const auto& c : cases) {
        // 99 is not an expected root in the table, so the checks also prove that both outputs are
        // written when there is no solution.
        float lo = 99, hi = 99;
        EXPECT_EQ(CommonUtility::SolveQuadraticEquation(c.a, c.b, c.c, lo, hi), c.solved) << c.a << c.b << c.c;
        EXPECT_FLOAT_EQ(lo, c.minRoot);
        EXPECT_FLOAT_EQ(hi, c.maxRoot);
    }
    float lo = 0, hi = 0;
    // A coefficient that is not a number must be reported as unsolved.
    EXPECT_FALSE(CommonUtility::SolveQuadraticEquation(std::nanf(""), 1, 1, lo, hi));
}

TEST_F(CommonUtilityTest, VectorHelpers) {
    // The second vector is an offset that is turned counterclockwise and added to the first: (1,
    // 0) turned by 90 degrees is (0, 1), and (1, 1) plus that is (1, 2).
    const Vector2 turned = CommonUtility::Rotate(Vector2(1, 1), Vector2(1, 0), 90);
    EXPECT_NEAR(turned.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned.y, 2.0f, 1e-5f);
    const Vector3 turned3 = CommonUtility::Rotate(Vector3(1, 1, 7), Vector3(0, 2, -3), 180);
    EXPECT_NEAR(turned3.x, 1.0f, 1e-5f);
    EXPECT_NEAR(turned3.y, -1.0f, 1e-5f);
    // The turn is in the xy plane, and z comes from the first vector alone; the offset's -3 is
    // dropped.
    EXPECT_FLOAT_EQ(turned3.z, 7.0f);
    // Each axis is limited by itself: -5 rises to 0 and 5 drops to 3.
    const Vector2 clamped = CommonUtility::Clamp(Vector2(-5, 5), Vector2(0, 0), Vector2(3, 3));
    EXPECT_EQ(clamped, Vector2(0, 3));
    EXPECT_TRUE(CommonUtility::IsEqualRealNumbers(0.3f, 0.1f * 3.0f));
    EXPECT_FALSE(CommonUtility::IsEqualRealNumbers(0.3f, 0.3001f));

    // The averaging helpers accept this local type, so they need no engine contact, just elements
    // with the members they read.
    struct Contact {
        Vector2 point, normal;
    };
    const std::array<Contact, 2> contacts = {Contact{{0, 0}, {0, 1}}, Contact{{2, 4}, {1, 0}}};
    EXPECT_EQ(CommonUtility::GetAverageContactPoint(std::span<const Contact>(contacts)), Vector2(1, 2));
    // The mean of (0, 1) and (1, 0) is left as it is and not scaled back to length 1, so callers
    // can't count on a unit vector.
    EXPECT_EQ(CommonUtility::GetAverageNormal(std::span<const Contact>(contacts)), Vector2(0.5f, 0.5f));

    const std::vector<int> list = {1, 2, 3};
    EXPECT_TRUE(CommonUtility::IsIndexExist(list, 2));
    EXPECT_FALSE(CommonUtility::IsIndexExist(list, 3));
    EXPECT_FALSE(CommonUtility::IsIndexExist(list, -1));
    std::string builder = "abc";
    CommonUtility::Clear(builder);
    EXPECT_TRUE(builder.empty());
    EXPECT_FALSE(CommonUtility::IsIPhoneX() || CommonUtility::IsIphoneXr() || CommonUtility::IsIphone12Mini() ||
                 CommonUtility::IsIphone12OrPro() || CommonUtility::IsIphone12ProMax());
}

TEST_F(CommonUtilityTest, DestroyAllChildrensTakesEveryChildOnce) {
    GameObject* parent = GameObject::Create("Parent");
    // A Ref turns false once its object is destroyed, so the children can still be asked about
    // afterwards, where a plain pointer would dangle.
    std::vector<Ref<GameObject>> children;
    for (int i = 0; i < 3; ++i) {
        GameObject* child = GameObject::Create("Child");
        child->transform()->SetParent(parent->transform());
        children.emplace_back(child);
    }
    GameObject* grandchild = GameObject::Create("Grandchild");
    grandchild->transform()->SetParent(children[0]->transform());
    CommonUtility::DestroyAllChildrens(parent->transform());
    engine->RunFrame();  // destruction is deferred to the end of the frame
    for (const auto& child : children) EXPECT_FALSE(child);
    EXPECT_TRUE(Ref<GameObject>(parent));
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

TEST_F(CommonUtilityTest, DestroyAllChildrensOfATypeIncludesTheParent) {
    GameObject* parent = GameObject::Create("Parent");
    parent->AddComponent<DeadCharacter>();
    GameObject* marked = GameObject::Create("Marked");
    marked->AddComponent<DeadCharacter>();
    marked->transform()->SetParent(parent->transform());
    GameObject* plain = GameObject::Create("Plain");
    plain->transform()->SetParent(parent->transform());
    Ref<GameObject> parentRef(parent), markedRef(marked);

    // The parent carries the component as well but is not counted here, so the single result is
    // the marked child. The typed destroy below does take the parent.
    EXPECT_EQ(CommonUtility::GetFirstLevelChildrens<DeadCharacter>(parent->transform(), true).size(), 1u);
    CommonUtility::DestroyAllChildrens<DeadCharacter>(parent->transform());
    engine->RunFrame();
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(markedRef);
}

class ContentManagerTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/progression/data");
        content = GameObject::Create("Content")->AddComponent<ContentManager>();
    }
    ContentManager* content = nullptr;
};

TEST_F(ContentManagerTest, ObstacleTemplatesAreChosenAtRandomAmongTheirKind) {
    content->obstacles = {TemplateRef("Seal1"), TemplateRef("Stone"), TemplateRef("Seal2"), TemplateRef("Decor"),
                          TemplateRef("Seal3")};
    // The list is filled, but the lookup by kind stays empty until the templates have been
    // initialised.
    EXPECT_TRUE(content->ObstacleTemplateByType(ObstacleType::Seal).empty());  // not initialised yet
    content->InitializeTemplates();
    EXPECT_EQ(content->ObstaclesTemplates().size(), 5u);
    EXPECT_EQ(content->ObstacleTemplateByType(ObstacleType::Stone).name(), "Stone");
    EXPECT_TRUE(content->ObstacleTemplateByType(ObstacleType::IceHole).empty());
    EXPECT_EQ(content->ObstacleTemplateByType(ObstacleType::None).name(), "Decor");

    std::map<std::string, int> picks;
    // Three templates of one kind should get about 1000 of 3000 picks each. The standard deviation
    // is the square root of 3000 x 1/3 x 2/3, about 26, so the margin of 100 is nearly four
    // deviations and a fair choice very rarely fails.
    for (int i = 0; i < 3000; ++i) ++picks[content->ObstacleTemplateByType(ObstacleType::Seal).name()];
    ASSERT_EQ(picks.size(), 3u);
    for (const auto& [name, count] : picks) EXPECT_NEAR(count, 1000, 100) << name;
}

TEST_F(ContentManagerTest, CharactersAreCopiesOfTheFirstTemplate) {
    // With nothing in the lists, creation returns null and logs an error, so callers have to check
    // the result.
    EXPECT_EQ(content->CreateFlyingCharacter(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "List with flying characters is empty!"));
    EXPECT_EQ(content->CreateBeatingCharacter(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "List with beating characters is empty!"));

    content->flyingCharacters = {TemplateRef("Penguin")};
    content->beatingCharacters = {TemplateRef("Bear")};
    content->deadFlyingCharacter = TemplateRef("Penguin");
    content->InitializeTemplates();
    FlyingCharacter* penguin = content->CreateFlyingCharacter();
    ASSERT_NE(penguin, nullptr);
    EXPECT_EQ(penguin->deathType, FlyingCharacterDeathType::Slide);
    EXPECT_EQ(penguin->transform()->parent(), nullptr);
    // A second call must give another object, not the one handed out before.
    EXPECT_NE(content->CreateFlyingCharacter(), penguin);
    EXPECT_NE(content->CreateBeatingCharacter(), nullptr);
    EXPECT_EQ(content->DeadFlyingCharacterTemplate().name(), "Penguin");
}

TEST_F(ContentManagerTest, ScrollItemsByUnlockType) {
    // Only the coin type has an item, so asking for the league reward type must fail with its own
    // message.
    content->scrollItemsInfo = {{BitUnlockType::Coins, TemplateRef("CoinsItem")}};
    EXPECT_NE(content->CreateScrollItemByBitUnlockType(BitUnlockType::Coins), nullptr);
    EXPECT_EQ(content->CreateScrollItemByBitUnlockType(BitUnlockType::LeagueReward), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Can not find scroll item for LeagueReward type!"));
    EXPECT_EQ(content->CreateScrollOfferWallItem(), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Scroll item for OfferWall doesn't exist!"));
    content->scrollOfferWallItem = TemplateRef("OfferWallItem");
    EXPECT_NE(content->CreateScrollOfferWallItem(), nullptr);
}

}  // namespace
