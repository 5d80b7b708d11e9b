// Seeded scripted runs of the whole game on the real assets, in process,
// watching the HUD: the coin labels of contacts and the banners show, and
// after every run each label is back in its pool.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "platform/Engine.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "screens/GUIScreenManager.h"
#include "screens/UniversalScreen.h"
#include "tests/app/InProcessGame.h"

namespace {

// Plays seeded runs while a hook after each frame watches the HUD. The level's state event only
// raises a flag at a finish; the next call of the hook sees it and checks the label pool. The same
// hook adds up newly listed labels and records each change of banner, and the expectations after
// the last run judge these tallies.
constexpr int kRuns = 6;
constexpr std::uint32_t kSeed = 11;

UniversalScreen* Hud() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    return screens ? screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal) : nullptr;
}

// The pool is found through the prefab the HUD holds. Null means the HUD, the pool manager or the
// prefab isn't there; the finish check then skips, so the test asserts at its end that the pool
// can be found.
Modules::General::Obsolete::ObjectPool* LabelPool(UniversalScreen* hud) {
    auto* pools = Modules::General::Obsolete::PoolManager::Instance();
    engine::Object* asset = hud ? hud->comboRewardControlPrefab.Get() : nullptr;
    return pools && asset ? pools->PoolForObject(asset) : nullptr;
}

class HudRunsTest : public ::testing::Test {
protected:
    void SetUp() override { apptest::StartCleanGame(kSeed); }
    void TearDown() override { engine::StaticState::ResetAll(); }
};

TEST_F(HudRunsTest, LabelsAndBannersShowAndEveryLabelIsBackAfterEachRun) {
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());

    int labelsShown = 0;
    std::size_t labelsOut = 0;
    std::vector<AnnouncerType> banners;
    std::vector<std::string> unreturned;
    int finishes = 0;
    bool isFinishToCheck = false;
    Level::OnLevelStateChanged() += [&](LevelState state, engine::Vector3) {
        if (state == LevelState::Finish) isFinishToCheck = true;
    };
    // Checked after the frame of the finish, once every handler has run.
    const auto checkFinish = [&](UniversalScreen* hud) {
        isFinishToCheck = false;
        ++finishes;
        auto* pool = LabelPool(hud);
        if (!pool) return;
        // The HUD's list and the pool's counts are checked separately, since a label could leave
        // the list without going back to the pool.
        if (!hud->ComboRewardControls().empty() || pool->OutCount() != 0 || pool->LostCount() != 0) {
            unreturned.push_back("finish " + std::to_string(finishes) + ": " +
                                 std::to_string(hud->ComboRewardControls().size()) + " listed, " +
                                 std::to_string(pool->OutCount()) + " out, " + std::to_string(pool->LostCount()) +
                                 " lost");
        }
    };

    ScriptedPlayer::Options options;
    options.runs = kRuns;
    options.seed = kSeed;
    options.afterFrame = [&] {
        UniversalScreen* hud = Hud();
        if (!hud) return;
        if (isFinishToCheck) checkFinish(hud);
        const std::size_t out = hud->ComboRewardControls().size();
        // Only growth counts: list sizes of 0, 2, 3, 1, 2 over five frames add 2 + 1 + 1 = 4
        // labels. One that replaces another within a frame goes uncounted, so the sum is a lower
        // bound.
        if (out > labelsOut) labelsShown += static_cast<int>(out - labelsOut);
        labelsOut = out;
        const UniversalScreen::AnnouncerInfo* shown = hud->ShownAnnouncer();
        // A banner stays up for many frames, so a type is recorded only when it differs from the
        // last one: A, A, B, A gives A, B, A.
        if (hud->IsAnnouncerShowing() && shown && (banners.empty() || banners.back() != shown->type)) {
            banners.push_back(shown->type);
        }
    };
    ScriptedPlayer player(options);
    std::FILE* null = std::fopen("/dev/null", "w");
    const int code = player.Play(e, null);
    std::fclose(null);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(player.Records().size(), static_cast<std::size_t>(kRuns));

    // Some runs end at their first obstacle, before a label shows.
    EXPECT_GE(labelsShown, kRuns / 2);
    EXPECT_FALSE(banners.empty());
    EXPECT_GE(finishes, kRuns);
    // The message is evaluated only when the expectation fails, so front() isn't called on an
    // empty list.
    EXPECT_TRUE(unreturned.empty()) << unreturned.front();
    // Without this a missing pool would pass unnoticed, as every finish check would have returned
    // early.
    ASSERT_NE(LabelPool(Hud()), nullptr);
    e.Quit();
}

}  // namespace
