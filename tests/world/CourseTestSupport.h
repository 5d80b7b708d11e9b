#pragma once
#include <cmath>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>

#include "SourcePaths.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "support/EngineTest.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleManager.h"

namespace coursetest {

// The engine's random numbers from a script: each queued value is what the
// next Random::value() returns (and NextUInt % n picks index value * n for
// small n when the value is 0); past the script the seeded source goes on.
class ScriptedRandom {
public:
    ScriptedRandom() { Install(); }
    // Again after the test world reset the engine's random.
    void Install() {
        engine::Random::SetSource([this]() -> std::uint32_t {
            if (values.empty()) return fallback = fallback * 1664525u + 1013904223u;
            const double v = values.front();
            values.pop_front();
            return static_cast<std::uint32_t>(std::llround(v * 4294967295.0));
        });
    }
    ~ScriptedRandom() { engine::Random::SetSource({}); }
    void Push(std::initializer_list<double> next) { values.insert(values.end(), next); }
    std::size_t Left() const { return values.size(); }
    void Clear() { values.clear(); }

private:
    std::deque<double> values;
    std::uint32_t fallback = 12345u;
};

// A small course: the test level, its penguin, the content registry over the
// test templates, the statistics and the generator.
class CourseTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/world/data");
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        content = engine::GameObject::Create("Content")->AddComponent<ContentManager>();
        for (const char* name :
             {"Seal", "Stone", "WalrusCarl", "FakeEmpty1", "FakeEmpty2", "FakeEmpty3", "Coin", "Gem", "Chest"}) {
            content->obstacles.emplace_back(name);
        }
        content->InitializeTemplates();
        auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
        penguin = engine::GameObject::Create("Penguin")->AddComponent<FlyingCharacter>();
        level->currentFlyingCharacter = penguin;
        levels->currentLevel = level;
        manager = engine::GameObject::Create("Obstacles")->AddComponent<ObstacleManager>();
    }

    // A fresh copy of a test template, not pooled.
    template <class T = ObstacleGeneral>
    T* Make(const char* name) {
        engine::GameObject* go = engine::Instantiate(std::string_view(name));
        return go ? go->GetComponent<T>() : nullptr;
    }

    void SetPenguin(engine::Vector3 position) { penguin->transform()->SetPosition(position); }

    StatisticsManager* statistics = nullptr;
    ContentManager* content = nullptr;
    Level* level = nullptr;
    FlyingCharacter* penguin = nullptr;
    ObstacleManager* manager = nullptr;
};

}  // namespace coursetest
