// The opening story of a first start, on the real assets: it waits under the
// start-up splash and plays its frames once the splash has gone, each frame
// drawn on the screen with nothing over it, then closes itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/GameScene.h"
#include "flight/GameManager.h"
#include "platform/Engine.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/tasks/TaskPool.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/HistoryPopup.h"
#include "screens/LoaderScreen.h"
#include "support/RenderCapture.h"
#include "tests/app/InProcessGame.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// Finds the story among the active popups by its dynamic type, and gives null while there is no
// popup manager or no open story. The pointer is borrowed from the manager's list, so the test
// asks again after each frame rather than keeping it.
HistoryPopup* OpenStory() {
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    if (!popups) return nullptr;
    for (const auto& popup : popups->ActivePopups()) {
        if (auto* story = dynamic_cast<HistoryPopup*>(popup.get())) return story;
    }
    return nullptr;
}

// A missing screen manager or loader screen counts as no splash, so the caller then goes on to its
// checks for the uncovered story.
bool IsSplashShowing() {
    GUIScreenManager* screens = GUIScreenManager::InstanceIfExist();
    return screens && screens->loaderScreen && screens->loaderScreen->IsShowing();
}

// Pixels that change when the story's parts are taken away: what of the story reaches the screen.
int StoryPixelsOnScreen(HistoryPopup& story) {
    const engine::Image with = testsupport::RenderCapture::Capture(kWidth, kHeight);
    // A set, because several infos may share one object. It holds just the parts that were active
    // on entry, so the restore below does not switch on a part the story had hidden.
    std::set<engine::GameObject*> shown;
    for (const auto& part : story.storyAnimationsInfos) {
        if (part && part->gameObject()->activeSelf()) shown.insert(part->gameObject());
    }
    for (engine::GameObject* part : shown) part->SetActive(false);
    const engine::Image without = testsupport::RenderCapture::Capture(kWidth, kHeight);
    for (engine::GameObject* part : shown) part->SetActive(true);
    int changed = 0;
    for (int y = 0; y < with.height; ++y) {
        // Each pixel that differs adds one, so 0 means that the story is covered or draws nothing,
        // and the most possible is 1280 * 720 = 921600.
        for (int x = 0; x < with.width; ++x) changed += !(with.GetPixel(x, y) == without.GetPixel(x, y));
    }
    return changed;
}

class StoryAtFirstStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartCleanGame(1);
        // The same size as the captures, so the layout under test is the one compared.
        engine::Screen::SetResolution(kWidth, kHeight);
    }
    void TearDown() override { engine::StaticState::ResetAll(); }
};

TEST_F(StoryAtFirstStartTest, PlaysEveryFrameOnceTheSplashHasGoneAndClosesItself) {
    engine::Engine e;
    GameScene scene;
    ASSERT_TRUE(scene.Load());

    bool heldUnderSplash = false;
    bool covered = false;
    bool closed = false;
    std::set<int> framesSeen;
    std::string fault;
    // Bounded at 3600 frames, so a story that never opens or never closes ends in failed
    // expectations below and not in an endless loop.
    for (int frame = 0; frame < 60 * 60 && !closed; ++frame) {
        engine::TaskPool::WaitUntilIdle(1.0);
        e.RunFrame();
        HistoryPopup* story = OpenStory();
        if (!story) {
            // No story means closed only after one of its frames has been seen; before that it has
            // simply not opened yet.
            closed = !framesSeen.empty();
            continue;
        }
        if (IsSplashShowing()) {
            // Under the splash the story stands at its first frame, and none of it shows.
            if (story->CurrentPlayingFrame() != 1) fault = "the story moved on under the splash";
            // Measured once, on the first frame that finds the story under the splash, since
            // heldUnderSplash is set right after. If the story is not shown at that moment,
            // covered stays false and the test fails.
            if (!heldUnderSplash && story->IsShown()) covered = StoryPixelsOnScreen(*story) == 0;
            heldUnderSplash = true;
            continue;
        }
        // Each story frame is checked once, when it is first met with the popup shown; two
        // captures on every engine frame would be slow.
        if (!story->IsShown() || framesSeen.count(story->CurrentPlayingFrame())) continue;
        framesSeen.insert(story->CurrentPlayingFrame());
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        // The last active popup is taken as the topmost one. A later fault overwrites an earlier
        // one, so the message names the last.
        if (popups->ActivePopups().back().get() != story)
            fault = "a popup over the story at frame " + std::to_string(story->CurrentPlayingFrame());
        if (StoryPixelsOnScreen(*story) == 0)
            fault = "frame " + std::to_string(story->CurrentPlayingFrame()) + " not on the screen";
    }
    EXPECT_TRUE(heldUnderSplash);
    EXPECT_TRUE(covered);
    EXPECT_TRUE(fault.empty()) << fault;
    // The whole set is compared, so a skipped frame fails as much as an unexpected fourth one.
    EXPECT_EQ(framesSeen, (std::set<int>{1, 2, 3}));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(StatisticsManager::InstanceIfExist()->IsHistoryAvailable());
    e.Quit();
}

}  // namespace
