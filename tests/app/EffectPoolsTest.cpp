// The whole game in process on the real assets: a long menu idle, then
// twenty scripted runs. No copy of the penguin's effects is ever destroyed
// while handed out, and from the second run on the menu starts with as many
// copies out.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/pool/ObjectPool.h"
#include "platform/Engine.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/app/InProcessGame.h"
#include "world/ParticleSystemHandler.h"

namespace {

using Modules::General::Obsolete::ObjectPool;

// The pools of the penguin's trails and of the effects it holds or plays.
std::vector<ObjectPool*> EffectPools(const engine::Engine& e) {
    static const std::set<std::string> names{
        "FxTrailFire",   "FxTrailFireStar", "FxTrailAbility",  "FxSnowHillSnowballRoll", "FxTrailWater",
        "FxTrailHearts", "FxTrailSpeed",    "FxTrailDefault",  "FxPenguinSlide",         "FxPenguinRainbow",
        "FxHearts",      "FxTears",         "FxUpgradeHearts", "FxTrailPenguinSkeleton", "FxPenguinFart"};
    std::vector<ObjectPool*> pools;
    for (ObjectPool* pool : e.FindObjectsOfType<ObjectPool>(true)) {
        std::string name = pool->name();
        if (name.ends_with("Pool")) name.resize(name.size() - 4);
        if (names.contains(name)) pools.push_back(pool);
    }
    return pools;
}

TEST(EffectPoolsTest, NoEffectIsLostAndTheMenuStartsWithTheSameCopiesOutEveryRun) {
    apptest::StartCleanGame(1);
    engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    std::FILE* null = std::tmpfile();
    {
        engine::Engine e;
        e.SetFixedStep(1.0 / 60.0);
        GameScene scene;
        ASSERT_TRUE(scene.Load());
        // Ten minutes in the menu (the idle animations' crap and farts).
        for (int i = 0; i < 600 * 60; ++i) e.RunFrame();

        std::map<std::string, std::vector<int>> outAtMenu;
        LevelState last = LevelState::None;
        ScriptedPlayer::Options options;
        options.runs = 20;
        options.seed = 1;
        options.afterFrame = [&] {
            LevelsManager* levels = LevelsManager::InstanceIfExist();
            Level* level = levels ? levels->CurrentLevel() : nullptr;
            const LevelState state = level ? level->CurrentLevelState() : LevelState::None;
            const bool atMenu = state == LevelState::MainMenu || state == LevelState::WaitingJump;
            const bool wasAtMenu = last == LevelState::MainMenu || last == LevelState::WaitingJump;
            if (atMenu && !wasAtMenu) {
                for (ObjectPool* pool : EffectPools(e)) outAtMenu[pool->name()].push_back(pool->OutCount());
            }
            last = state;
        };
        ScriptedPlayer player(options);
        const int code = player.Play(e, null);
        if (code != 0) {
            std::rewind(null);
            char line[512];
            while (std::fgets(line, sizeof line, null)) ADD_FAILURE() << line;
        }
        ASSERT_EQ(code, 0);
        const std::vector<ObjectPool*> pools = EffectPools(e);
        EXPECT_GE(pools.size(), 5u);
        for (ObjectPool* pool : pools) EXPECT_EQ(pool->LostCount(), 0) << pool->name();
        for (const auto& [name, counts] : outAtMenu) {
            for (std::size_t i = 2; i < counts.size(); ++i) EXPECT_EQ(counts[i], counts[1]) << name << " visit " << i;
        }
        EXPECT_FALSE(outAtMenu.empty());
        e.Quit();
    }
    std::fclose(null);
    // The services go before the exit's statics.
    engine::StaticState::ResetAll();
}

}  // namespace
