// The course's per-frame step at full load: five obstacles of the busiest
// kinds (ice holes with their six piranhas, the jumping whale, the moose) and
// five money objects ahead of a penguin flying at 3000 units a second, with
// obstacles and money recycled through their pools as the camera moves on,
// and the heap allocations each warm frame makes; then one ice hole placed
// and removed with warm pools.
#include <benchmark/benchmark.h>

#include <cmath>

#include "AllocationCount.h"
#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "platform/Engine.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "world/IceHoleObstacle.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleManager.h"
#include "world/ParticleSystemManager.h"

namespace {

using Modules::General::Obsolete::ObjectPoolHelper;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kSpeed = 3000.0f;

struct Course {
    Level* level = nullptr;
    FlyingCharacter* penguin = nullptr;
    ObstacleManager* obstacles = nullptr;
    engine::Camera* camera = nullptr;
    ContentManager* content = nullptr;

    Course() {
        engine::Screen::SetResolution(1920, 1080);
        engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        content = engine::GameObject::Create("Content")->AddComponent<ContentManager>();
        for (const char* name :
             {"Course/IceHole", "Course/KillerWhaleJumping", "Course/MooseBack", "Course/Coin", "Course/Gem"}) {
            content->obstacles.emplace_back(name);
        }
        content->InitializeTemplates();
        engine::Instantiate("World/ParticleSystemManager");
        GameManager::OnGamePreLoad().Invoke();
        engine::GameObject* cameraObject = engine::GameObject::Create("Camera");
        cameraObject->SetActive(false);
        auto* lens = cameraObject->AddComponent<engine::Camera2D>();
        cameraObject->AddComponent<CameraController>()->mainCamera = lens;
        cameraObject->SetActive(true);
        camera = lens->screenCamera();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        penguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentFlyingCharacter = penguin;
        levels->currentLevel = level;
        level->currentScoreMultiplier = 0.02f;  // run-distance units per world unit
        penguin->predictedCharacterPositions.resize(20);
        obstacles = engine::Instantiate("Course/ObstacleManager")->GetComponent<ObstacleManager>();
        // Every slot one of the heaviest kinds: two holes to each whale and moose.
        using O = ObstacleType;
        obstacles->firstMatchesGenerationSettings.clear();
        obstacles->positiveRandomObstaclesGenerationSettingsQuorrintMode = {
            {O::IceHole, 2}, {O::JumpingKillerWhale, 1}, {O::MooseBack, 1}};
        obstacles->negativeRandomObstaclesGenerationSettingsQuorrintMode =
            obstacles->positiveRandomObstaclesGenerationSettingsQuorrintMode;
        obstacles->InitObstacles();
        obstacles->SetGenerationObstaclesAvailability(true);
        WarmPools(content->ObstaclesTemplates());
    }

    // Every kind's pool holds as many copies as can be out at once (the five
    // obstacle and five money slots); a pool that has not yet met its busiest
    // moment would otherwise make a copy late in the measured frames.
    static void WarmPools(const std::vector<engine::TemplateRef>& templates) {
        constexpr int kMostAtOnce = 10;
        std::vector<engine::GameObject*> copies;
        for (const engine::TemplateRef& ref : templates) {
            for (int i = 0; i < kMostAtOnce; ++i) copies.push_back(ObjectPoolHelper::Clone(ref.Get(), true));
        }
        // Placed once far behind the course, so each copy's own lists and
        // animation tracks have their size before the measured frames.
        for (engine::GameObject* copy : copies) {
            if (auto* obstacle = copy ? copy->GetComponent<ObstacleGeneral>() : nullptr) {
                obstacle->Init({1.0e7f, 0.0f, 0.0f}, 1.0e7f);
                obstacle->PreRemove();
            }
            ObjectPoolHelper::ReturnToPool(copy);
        }
    }

    int frame = 0;

    // One frame: the penguin and the camera move on, the forecast follows.
    // The penguin bounces between low and high every two seconds, so coins,
    // gems and path gems all come. Kept out of line so an instruction count
    // can find the frame by its name (tools/bench-instructions.sh).
    [[gnu::noinline]] void Frame() {
        engine::Vector3 p = penguin->transform()->position();
        p.x -= kSpeed * kStep;
        p.y = 500.0f + 400.0f * std::sin(static_cast<float>(++frame) * 6.2831853f / 120.0f);
        penguin->transform()->SetPosition(p);
        camera->transform()->SetPosition({p.x + 600.0f, 540.0f, -10.0f});
        for (std::size_t i = 0; i < penguin->predictedCharacterPositions.size(); ++i) {
            const float t = 0.1f * static_cast<float>(i);
            penguin->predictedCharacterPositions[i] = {p.x - kSpeed * t, p.y + 400.0f * t - 900.0f * t * t, 0.0f};
        }
        level->distance = -p.x;
        const float cameraLeft = CameraController::ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).x;
        obstacles->UpdateObstacleManager(kStep, -kSpeed * kStep, level, {-kSpeed, 0.0f}, cameraLeft);
    }
};

void BM_CourseFrame(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    Course course;
    e.RunFrames(1);
    for (int i = 0; i < 120000; ++i) course.Frame();  // pooled copies, their tracks and scratch lists warm
    const long before = benchsupport::g_allocations.load();
    for (auto _ : state) course.Frame();
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(benchsupport::g_allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["obstacles"] = static_cast<double>(course.obstacles->ExistedObstacles().size());
    state.counters["money"] = static_cast<double>(course.obstacles->ExistedMoney().size());
    int holes = 0;
    for (const auto& obstacle : course.obstacles->ExistedObstacles()) {
        holes += obstacle && obstacle->GetObstacleType() == ObstacleType::IceHole;
    }
    state.counters["ice holes"] = static_cast<double>(holes);
}
BENCHMARK(BM_CourseFrame);

// An ice hole taken from its warm pool, placed with its school set anew and
// removed again: no new piranha, waypoint or effect copy, so no allocation.
void BM_IceHolePlacement(benchmark::State& state) {
    engine::StaticState::ResetAll();
    engine::Engine e;
    Course course;
    e.RunFrames(1);
    const engine::Template* hole = nullptr;
    for (const engine::TemplateRef& ref : course.content->ObstaclesTemplates()) {
        if (ContentManager::ObstacleTypeOf(ref) == ObstacleType::IceHole) hole = ref.Get();
    }
    if (!hole) {
        state.SkipWithError("no ice hole template");
        return;
    }
    float x = -1.0e6f;
    auto place = [&] {
        engine::GameObject* copy = ObjectPoolHelper::Clone(hole, true);
        auto* obstacle = copy->GetComponent<IceHoleObstacle>();
        obstacle->Init({x, 0.0f, 0.0f}, 1.0e7f);
        obstacle->PreRemove();
        ObjectPoolHelper::ReturnToPool(copy);
        x -= 3000.0f;
    };
    for (int i = 0; i < 200; ++i) place();
    benchsupport::RunFramesCountingAllocations(state, place);
}
BENCHMARK(BM_IceHolePlacement);

}  // namespace

BENCHMARK_MAIN();
