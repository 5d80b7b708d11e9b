/*
 * Checks that a loading screen holds the GUI lock in its own name from Show to Hide, not merely
 * while its animation runs. The fixture creates the GUI manager whose `disablesInput` list names
 * the lock holders, and each test builds a screen with a short scale tween. One test hides after
 * the show has ended, the other while it is still running.
 */
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "screens/GUIManager.h"
#include "screens/LoadingScreen.h"
#include "support/EngineTest.h"

using namespace engine;
using Modules::Legacy::Tweens::TweenScale;

namespace {

class LoadingScreenTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gui = GameObject::Create("GUI")->AddComponent<GUIManager>();
    }

    // A loading screen that grows in over 0.25 s.
    LoadingScreen* MakeScreen() {
        GameObject* go = GameObject::Create("LoadingScreen");
        // The screen is returned still inactive; the tests bring it up through Show.
        go->SetActive(false);
        auto* screen = go->AddComponent<LoadingScreen>();
        screen->screenType = GUIScreenType::Loading;
        screen->isAffectMusicAndSoundsVolume = false;
        screen->isAnimatingIgnoreTimeScale = true;
        auto* tween = go->AddComponent<TweenScale>();
        tween->duration = 0.25f;
        tween->beginScale = {0.5f, 0.5f, 1};
        GUIControl::TweenData item;
        item.tween = tween;
        screen->tweensData.push_back(item);
        return screen;
    }

    bool Locked() const { return !UIManager::InputEnabled(); }
    // Compares the holder as well as the count, so a lock left by another sender does not pass for
    // the screen's own.
    bool HeldOnlyBy(Component* sender) const {
        return gui->disablesInput.size() == 1 && gui->disablesInput[0].get() == sender;
    }

    GUIManager* gui = nullptr;
};

TEST_F(LoadingScreenTest, KeepsTheGUILockedFromItsShowUntilItsHide) {
    // Both ways of showing must keep the lock, since the immediate one does not wait for the
    // tween.
    for (bool immediately : {false, true}) {
        SCOPED_TRACE(immediately ? "shown at once" : "animated");
        LoadingScreen* screen = MakeScreen();
        int shown = 0, hiddenCalls = 0;
        screen->Show([&](GUIControl*) { ++shown; }, immediately, 0.0f, true);
        EXPECT_TRUE(Locked());
        engine->RunFrames(60);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(Locked()) << "the show's end must not open the GUI while the store works";
        EXPECT_TRUE(HeldOnlyBy(screen));

        screen->Hide([&](GUIControl*) { ++hiddenCalls; }, false, 0.0f, true);
        engine->RunFrames(60);
        EXPECT_EQ(hiddenCalls, 1);
        EXPECT_FALSE(Locked());
        EXPECT_TRUE(gui->disablesInput.empty());
        // Removes the screen and runs a frame, so the next pass starts without it.
        Object::Destroy(screen->gameObject());
        engine->RunFrames(1);
    }
}

TEST_F(LoadingScreenTest, AnAnswerBeforeTheShowEndedStillOpensTheGUI) {
    LoadingScreen* screen = MakeScreen();
    screen->Show(nullptr, false, 0.0f, true);
    // Few enough frames to leave the 0.25 s tween unfinished, so Hide interrupts the show. The
    // lock must still be released, with no entry left behind by the show.
    engine->RunFrames(3);
    screen->Hide(nullptr, false, 0.0f, true);
    engine->RunFrames(60);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(gui->disablesInput.empty());
}

}  // namespace
