/*
 * Checks how the distance bar shares its length among the sections of a course. The fixture builds
 * a background manager and a bar with four coloured parts, Goal adds a league to aim for, and Fill
 * reads one part back by its type. A test that wants a goal has to call Goal before Initialize,
 * since the sections are laid out against it there.
 */
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/LeagueKeys.h"
#include "progression/LeagueManager.h"
#include "screens/ProgressBarColor.h"
#include "support/EngineTest.h"
#include "world/BackgroundManager.h"

namespace {

using B = BackgroundType;

// A course of three sections: the start, snow from 0 to 500 and ice from
// 500 on, and a league goal of 1000.
class ProgressBarColorTest : public testsupport::EngineTest {
protected:
    // Both objects stay inactive while their fields are filled, so the components first become
    // active with their data in place. The parts start at x 7, y 3, which lets a test tell a kept
    // coordinate from a reset one.
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* backgroundsObject = engine::GameObject::Create("Backgrounds");
        backgroundsObject->SetActive(false);
        auto* backgrounds = backgroundsObject->AddComponent<BackgroundManager>();
        backgrounds->backgroundsChangeInfos = {{B::SnowArcticLocation, 500.0f}, {B::IceArcticLocation, 2000.0f}};
        backgroundsObject->SetActive(true);

        engine::GameObject* go = engine::GameObject::Create("Bar");
        go->SetActive(false);
        bar = go->AddComponent<ProgressBarColor>();
        for (B type : {B::StartLocation, B::SnowArcticLocation, B::IceArcticLocation, B::Cosmos}) {
            engine::GameObject* child = engine::GameObject::Create(engine::EnumToString(type).data());
            child->transform()->SetParent(go->transform(), false);
            child->transform()->SetLocalPosition({7.0f, 3.0f, 0.0f});
            bar->progressBarInfos.push_back({type, child->AddComponent<UIProgressBar>(), 0.0f});
        }
        go->SetActive(true);
    }

    void Goal(float distance) {
        engine::GameObject* go = engine::GameObject::Create("Leagues");
        go->SetActive(false);
        auto* leagues = go->AddComponent<LeagueManager>();
        League league;
        league.leagueKey = LeagueKeys::BRONZE_1_LEAGYE_KEYS;
        league.distanceForReach = distance;
        leagues->leagues.push_back(league);
        go->SetActive(true);
    }

    // Answers -1 for a type without a bar, a value that none of the expected fills comes near.
    float Fill(B type) const {
        for (const auto& info : bar->progressBarInfos) {
            if (info.backgroundType == type) return info.progressBar->fillAmount();
        }
        return -1.0f;
    }

    ProgressBarColor* bar = nullptr;
};

TEST_F(ProgressBarColorTest, SectionsFillByWhereTheyEndAgainstTheGoalOrTheDistance) {
    Goal(1000.0f);
    bar->Initialize();
    ASSERT_EQ(bar->ProgressBarDistanceInfos().size(), 3u);
    EXPECT_EQ(bar->TopDistance(), 1000.0f);
    // The start takes 0.1 and the last section ends at 0.9. Between them a section's end is scaled
    // by the goal plus one: snow gives 0.1 + 0.8 * 500 / 1001, about 0.4996.
    EXPECT_NEAR(Fill(B::StartLocation), 0.1f, 1e-5f);
    EXPECT_NEAR(Fill(B::SnowArcticLocation), 0.1f + 0.8f * 500.0f / 1001.0f, 1e-5f);
    EXPECT_NEAR(Fill(B::IceArcticLocation), 0.9f, 1e-5f);
    EXPECT_NEAR(Fill(B::Cosmos), 1.0f, 1e-5f) << "a bar of no section is left alone";
    // An earlier section draws over later ones; x is kept.
    const auto& sections = bar->ProgressBarDistanceInfos();
    // With three sections the depths are -3, -2 and -1, and y goes from 3 to 0.
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const engine::Vector3 p = sections[i].progressBar->transform()->localPosition();
        EXPECT_EQ(p, (engine::Vector3{7.0f, 0.0f, -static_cast<float>(3 - i)})) << i;
    }

    bar->UpdateFill(800.0f, false);  // below the goal: as initialised
    EXPECT_NEAR(Fill(B::SnowArcticLocation), 0.1f + 0.8f * 500.0f / 1001.0f, 1e-5f);
    // The larger of goal and distance is the divisor's base: at 2000 snow shrinks to 0.1 + 0.8 *
    // 500 / 2001, about 0.3.
    bar->UpdateFill(2000.0f, false);  // beyond it the sections shrink toward the start
    EXPECT_NEAR(Fill(B::SnowArcticLocation), 0.1f + 0.8f * 500.0f / 2001.0f, 1e-5f);
    EXPECT_NEAR(Fill(B::IceArcticLocation), 0.9f, 1e-5f);
}

TEST_F(ProgressBarColorTest, WithoutALeagueGoalTheGoalCountsAsOne) {
    bar->Initialize();
    EXPECT_EQ(bar->TopDistance(), 1.0f);
    // Snow's end at 500 lies far past a goal of 1, so its fill stops at the 0.9 limit.
    EXPECT_NEAR(Fill(B::SnowArcticLocation), 0.9f, 1e-5f);
}

}  // namespace
