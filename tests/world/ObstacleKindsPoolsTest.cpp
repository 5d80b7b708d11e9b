// Each kind of the game's templates, placed by the generator, met by the
// penguin's cast and removed over and over, gives back every pooled copy it
// took: obstacles and effects alike.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CourseKinds.h"
#include "SourcePaths.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "tests/flight/FlightTestSupport.h"
#include "world/ObstacleManager.h"
#include "world/ParticleSystemManager.h"

using namespace engine;
using Modules::General::Obsolete::PoolManager;

namespace {

class ObstacleKindsPoolsTest : public flighttest::FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // Nothing but the obstacles in the cast's way.
        Object::DestroyImmediate(ground->gameObject());
        Application::SetDataPath(GAME_SOURCE_DIR "/assets");
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        auto* content = GameObject::Create("Content")->AddComponent<ContentManager>();
        for (const coursetest::Kind& kind : coursetest::Kinds()) {
            content->obstacles.emplace_back(std::string("Course/") + kind.name);
        }
        content->InitializeTemplates();
        auto* levels = GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = GameObject::Create("Level")->AddComponent<Level>();
        level->currentFlyingCharacter = penguin;
        levels->currentLevel = level;
        ASSERT_NE(Instantiate<ParticleSystemManager>("World/ParticleSystemManager"), nullptr);
        GameManager::OnGamePreLoad().Invoke();
        manager = GameObject::Create("Obstacles")->AddComponent<ObstacleManager>();
        manager->minMatchesForChest = 1000;
        manager->startPositiveQuorrintRandomChance = 1;
        manager->finishPositiveQuorrintRandomChance = 1;
    }

    // Five of the kind on the course, each met by the cast on its first
    // part, then all removed.
    void PlaceTouchRemove(const coursetest::Kind& kind) {
        manager->positiveRandomObstaclesGenerationSettingsQuorrintMode = {{kind.type, 1}};
        manager->negativeRandomObstaclesGenerationSettingsQuorrintMode = {{kind.type, 1}};
        manager->InitObstacles();
        manager->SetGenerationObstaclesAvailability(true);
        manager->UpdateObstacleManager(0.016f, 0, level, {}, 0);
        const std::vector<Ref<ObstacleGeneral>> placed = manager->ExistedObstacles();
        ASSERT_EQ(placed.size(), 5u);
        for (const Ref<ObstacleGeneral>& obstacle : placed) {
            // Switched on, as it is when the camera comes near.
            obstacle->SetIsObstacleActive(true);
            Transform* part = obstacle->transform()->Find(kind.parts.front());
            ASSERT_NE(part, nullptr);
            penguin->transform()->SetParent(nullptr, true);
            penguin->deathType = FlyingCharacterDeathType::None;
            penguin->characterCollider->SetEnabled(true);
            const Vector3 at = part->position();
            // A frame with the penguin near: a waiting whale leaps.
            obstacle->UpdateObstacle(0.016f, 0, {at.x + 90, at.y}, -1.0e6f, {-2000, 0});
            Fly({at.x + 90, at.y, 0}, {-2000, 0});
            penguin->UpdateFlyingCharacter(0.05f);
            EXPECT_FALSE(obstacle->isCollidableAvailible);
        }
        penguin->transform()->SetParent(nullptr, true);
        manager->SetGenerationObstaclesAvailability(false);
        while (!manager->ExistedObstacles().empty()) manager->RemoveObstacle(manager->ExistedObstacles().back());
        // One-shot copies go back by themselves once they have played.
        engine->RunFrames(180);
    }

    std::map<std::string, int> IdleCounts() const {
        std::map<std::string, int> counts;
        for (const auto& pool : PoolManager::Instance()->pools) {
            if (pool) counts[pool->gameObject()->name()] = pool->GetObjectsCount();
        }
        return counts;
    }

    Level* level = nullptr;
    ObstacleManager* manager = nullptr;
};

TEST_F(ObstacleKindsPoolsTest, FiftyUsesLeaveEveryPoolAsAfterTheFirst) {
    for (const coursetest::Kind& kind : coursetest::Kinds()) {
        SCOPED_TRACE(kind.name);
        PlaceTouchRemove(kind);
        const std::map<std::string, int> afterFirst = IdleCounts();
        for (int use = 1; use < 50 && !HasFailure(); ++use) PlaceTouchRemove(kind);
        EXPECT_EQ(IdleCounts(), afterFirst);
    }
}

}  // namespace
