// The story popup over a small story of two parts and three frames: the
// frames' pacing, the close at the last frame and the sounds around it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "progression/StatisticsManager.h"
#include "screens/HistoryPopup.h"
#include "screens/HistoryPopupAnimationInfo.h"
#include "tests/screens/GuiFixture.h"

namespace {

using Info = HistoryPopupAnimationInfo::AnimationInfo;

// SetUp provides the skeleton file and the statistics flag a story needs, and MakeStory assembles
// a popup by hand from them.
class HistoryPopupTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(dataDir()) / "skeletons");
        // The stream is a temporary, so the file is closed and complete at the end of the
        // statement, before MakeStory initialises an animation from it. The times checked below
        // rest on its two durations.
        std::ofstream(fs::path(dataDir()) / "skeletons" / "story_test.json")
            << R"({"bones": [{"name": "root"}], "animations": {"short": {"duration": 0.5}, "long": {"duration": 1.0}}})";
        statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        statistics->SetIsResultHistoryAvailable(true);
    }

    // The first part plays "short" in frames 1 and 3; the second is still
    // playing "long" when the first ends frame 3.
    HistoryPopup* MakeStory() {
        engine::GameObject* root = engine::GameObject::Create("Story");
        // The object stays inactive while its fields and parts are filled in, so the popup becomes
        // active only with a complete story.
        root->SetActive(false);
        auto* popup = root->AddComponent<HistoryPopup>();
        popup->historyType = HistoryType::ResultHistory;
        popup->framesCount = 3;
        popup->isAffectMusicAndSoundsVolume = false;
        // Each pair is an animation and the 1-based frame it plays in. Frames 1 and 2 last 1.0 s
        // each, the length of their longest animation, so frame 3 begins at 2.0 s. The second part
        // has no entry for frame 2.
        const std::vector<std::vector<Info>> parts = {{{"short", 1}, {"long", 2}, {"short", 3}},
                                                      {{"long", 1}, {"long", 3}}};
        for (const auto& frames : parts) {
            engine::GameObject* part = AddChild(root, "Part");
            auto* animation = part->AddComponent<engine::SkeletonAnimation>();
            animation->skeletonName = "story_test";
            animation->Initialize();
            auto* info = part->AddComponent<HistoryPopupAnimationInfo>();
            info->historyAnimation = animation;
            info->animationsInfos = frames;
            popup->storyAnimationsInfos.emplace_back(info);
        }
        root->SetActive(true);
        return popup;
    }

    // The half rounds to the nearest frame, since the cast truncates: from 0.75 s to 1.1 s is 21
    // frames at 60 a second, and a product just below 21 would otherwise run 20.
    void RunSeconds(float seconds) { engine->RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    StatisticsManager* statistics = nullptr;
};

TEST_F(HistoryPopupTest, FramesWaitForEveryPartAndTheLastClosesAtItsFirstEnd) {
    HistoryPopup* popup = MakeStory();
    popup->ShowImmediately();
    // At 0.75 s the first part has ended, but the second keeps frame 1 going. At 1.1 s and 1.9 s
    // frame 2 plays with the second part hidden.
    const struct {
        float at;  // seconds since the show
        int frame;
        bool secondPartShown;
    } steps[] = {{0.75f, 1, true}, {1.1f, 2, false}, {1.9f, 2, false}, {2.2f, 3, true}};
    float now = 0.0f;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        RunSeconds(step.at - now);
        now = step.at;
        EXPECT_EQ(popup->CurrentPlayingFrame(), step.frame);
        EXPECT_EQ(popup->storyAnimationsInfos[1]->gameObject()->activeSelf(), step.secondPartShown);
        EXPECT_TRUE(popup->IsShown());
    }
    // Frame 3 began at 2.0 s: the first part's "short" ends at 2.5 s, the second part's "long" at 3.0 s.
    RunSeconds(2.6f - now);
    EXPECT_TRUE(popup->IsHidden());
    EXPECT_FALSE(statistics->IsResultHistoryAvailable());
}

TEST_F(HistoryPopupTest, SilencesTheOtherSoundsAndTurnsTheMusicDownWhileItPlays) {
    // Muted music must stay at 0: the popup's own level applies only to music that was audible.
    for (float music : {0.6f, 0.0f}) {
        SCOPED_TRACE(music);
        SoundsManager::SetCategoryVolume("Music", music);
        HistoryPopup* popup = MakeStory();
        popup->ShowImmediately();
        EXPECT_FLOAT_EQ(Volume("Music"), music > 0.0f ? HistoryPopup::MUSIC_IN_HISTORY_VOLUME : 0.0f);
        EXPECT_FLOAT_EQ(Volume("InGame"), 0.0f);
        EXPECT_FLOAT_EQ(Volume("UI"), 0.0f);
        popup->HideImmediately();
        EXPECT_FLOAT_EQ(Volume("Music"), music);
        // This test sets neither of these volumes, so hiding must bring back the values in force
        // before the show.
        EXPECT_FLOAT_EQ(Volume("InGame"), 0.8f);
        EXPECT_FLOAT_EQ(Volume("UI"), 0.9f);
        engine::Object::Destroy(popup->gameObject());
        engine->RunFrames(1);
    }
}

}  // namespace
