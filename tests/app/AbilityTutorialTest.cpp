// The dive tutorial on the real assets, in process: whatever gaps the course
// draws before its walrus and whatever the frame rate, a flight under it
// brings the dive hint, and the dive taken ends the tutorial.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomPrefs.h"
#include "platform/Engine.h"
#include "platform/core/StaticState.h"
#include "progression/TutorialManager.h"
#include "screens/GUIPopup.h"
#include "screens/GUIPopupType.h"
#include "tests/app/InProcessGame.h"

namespace {

// The flight's frame rate; 0: frames of 1/60, 1/30 and 1/13 s in turn, as
// a loaded machine's window gives them.
struct Play {
    std::uint32_t seed;
    int framesPerSecond;
};

std::string PlayName(const ::testing::TestParamInfo<Play>& info) {
    const int fps = info.param.framesPerSecond;
    return "Seed" + std::to_string(info.param.seed) + (fps > 0 ? "At" + std::to_string(fps) + "Fps" : "Uneven");
}

class AbilityTutorialTest : public ::testing::TestWithParam<Play> {
protected:
    void SetUp() override {
        apptest::StartCleanGame(GetParam().seed);
        // The two hit tutorials passed: the next flight is the dive tutorial's.
        CustomPrefs::SetBool(TutorialManager::HitTutorialFinishedKey, true);
        CustomPrefs::SetBool(TutorialManager::AmazingHitTutorialFinishedKey, true);
    }
    void TearDown() override { engine::StaticState::ResetAll(); }
};

TEST_P(AbilityTutorialTest, TheFlightBringsTheDiveHint) {
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());

    // Per flight: whether it flew under the dive tutorial and what it showed.
    struct Flight {
        bool underTutorial = false;
        bool hinted = false;
        int tutorialPopups = 0;
    };
    std::vector<Flight> flights;
    Level::OnLevelStateChanged() += [&](LevelState state, engine::Vector3) {
        if (state != LevelState::Flying) return;
        TutorialManager* tutorials = TutorialManager::InstanceIfExist();
        flights.push_back({tutorials && tutorials->IsRumblehornAbilityTutorialActive(), false, 0});
    };
    GUIPopup::OnShow() += [&](GUIPopup* popup) {
        if (!flights.empty() && popup->PopupType() == GUIPopupType::Tutorial) ++flights.back().tutorialPopups;
    };
    ScriptedPlayer::Options options;
    options.runs = 2;
    options.seed = GetParam().seed;
    // The swing on the scripted player's own 60 frames a second, the flight at the play's rate.
    int flightFrame = 0;
    options.afterFrame = [&] {
        const LevelsManager* levels = LevelsManager::InstanceIfExist();
        const Level* level = levels ? levels->CurrentLevel() : nullptr;
        const bool flying = level && level->CurrentLevelState() == LevelState::Flying;
        const int fps = GetParam().framesPerSecond;
        constexpr double uneven[] = {1.0 / 60.0, 1.0 / 30.0, 1.0 / 13.0};
        const double step = !flying ? 1.0 / 60.0 : fps > 0 ? 1.0 / fps : uneven[flightFrame++ % 3];
        e.SetFixedStep(step);
        TutorialManager* tutorials = TutorialManager::InstanceIfExist();
        if (!flights.empty() && tutorials && tutorials->IsAbilityTutorialFreezeActive()) flights.back().hinted = true;
    };
    ScriptedPlayer player(options);
    std::FILE* null = std::fopen("/dev/null", "w");
    const int code = player.Play(e, null);
    std::fclose(null);
    ASSERT_EQ(code, 0);

    std::string lines;
    for (const std::string& line : player.Lines()) lines += line + "\n";
    ASSERT_FALSE(flights.empty()) << "no run flew:\n" << lines;
    ASSERT_TRUE(flights.front().underTutorial);
    EXPECT_TRUE(flights.front().hinted) << "the dive hint never came";
    EXPECT_GE(flights.front().tutorialPopups, 1) << "the walrus's tutorial animation never came";
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    ASSERT_NE(tutorials, nullptr);
    EXPECT_TRUE(tutorials->IsRumblehornAbilityTutorialFinished());
    // The tutorial ended with its first flight: the next one flies free.
    if (flights.size() > 1) {
        EXPECT_FALSE(flights[1].underTutorial);
    }
    e.Quit();
}

// Seeds draw the course's gaps before the walrus; the flight at the frame
// rates a player's machine gives (the window's at 13-60 frames a second).
std::vector<Play> AllPlays() {
    std::vector<Play> plays;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        for (int fps : {60, 30, 13, 0}) plays.push_back({seed, fps});
    }
    return plays;
}
INSTANTIATE_TEST_SUITE_P(Plays, AbilityTutorialTest, ::testing::ValuesIn(AllPlays()), PlayName);

}  // namespace
