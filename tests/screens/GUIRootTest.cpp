/*
 * Builds the real GUI root from its templates and checks that the splash, loading screen, popups,
 * HUD and menu work together in it. The splash holds the input lock from the start, so tests that
 * need the GUI dismiss it first with OnComplete. Time is moved by running frames, and several
 * tests end by checking that no error was logged on the way.
 */
#include <string>

#include "flight/GameManager.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "platform/resources/Template.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LoaderScreen.h"
#include "screens/LoadingScreen.h"
#include "screens/MenuScreen.h"
#include "screens/SwitchPlane.h"
#include "screens/Text_show.h"
#include "screens/UniversalScreen.h"
#include "support/EngineTest.h"
#include "support/GuiInput.h"

using namespace engine;

namespace {

// The game's own GUI root, built headless from assets/ as the shell builds
// its managers: the sound front end and the GUI.
class GUIRootTest : public testsupport::EngineTest {
protected:
    // The sound objects are made before the GUI root, so they exist when it starts. A failed
    // assertion here keeps the test body from running, so the tests can use the pointers without
    // checking them again.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1920, 1080);
        for (const char* name : {"Audio/AudioManager", "Audio/SoundsManager", "GUI/GUI"}) {
            ASSERT_NE(Instantiate(name), nullptr) << name;
        }
        gui = GUIManager::InstanceIfExist();
        screens = GUIScreenManager::InstanceIfExist();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(screens, nullptr);
        ASSERT_NE(screens->loaderScreen, nullptr);
        splash = screens->loaderScreen.get();
    }

    // Counts unscaled time, so it still ends when a test sets the time scale to 0. The small
    // margin keeps float rounding from adding a frame.
    void RunSeconds(float seconds) {
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < end - 1e-4f) engine->RunFrames(1);
    }
    // Wants full opacity, so the splash no longer counts as up once the fade has taken its first
    // step.
    bool SplashUp() const {
        return splash->loaderImage->gameObject()->activeInHierarchy() && splash->loaderImage->color.a == 1.0f;
    }
    bool Locked() const { return !UIManager::InputEnabled(); }

    GUIManager* gui = nullptr;
    GUIScreenManager* screens = nullptr;
    LoaderScreen* splash = nullptr;
};

// After the post-load event the checks fall at about 2.95 s, 3.25 s and 3.6 s: still whole, part
// faded, gone. Changing the delay or the length of the fade means moving these times.
TEST_F(GUIRootTest, StartsWithTheSplashAndFadesItThreeSecondsAfterPostLoad) {
    EXPECT_EQ(gui->guiCamera->zoomFactor(), GameManager::DefaultCameraZoom());
    ASSERT_NE(splash->loaderImage->texture, nullptr) << "the splash picture loads";
    EXPECT_TRUE(SplashUp());
    EXPECT_NEAR(splash->loaderLayoutElement->preferredHeight, 1080.0f, 0.5f);
    EXPECT_TRUE(splash->btn_age->gameObject()->activeInHierarchy());
    EXPECT_FALSE(splash->pnl_FCM->activeSelf());

    // Frames run before the event show that the three seconds count from it and not from the start
    // of the splash.
    engine->RunFrames(10);
    GameManager::OnGamePostLoad().Invoke();
    RunSeconds(2.95f);
    EXPECT_TRUE(SplashUp());
    RunSeconds(0.3f);
    EXPECT_TRUE(splash->backImage->gameObject()->activeInHierarchy()) << "fading";
    EXPECT_LT(splash->loaderImage->color.a, 1.0f);
    RunSeconds(0.35f);
    EXPECT_FALSE(splash->loaderImage->gameObject()->activeInHierarchy());
    EXPECT_FALSE(splash->backImage->gameObject()->activeInHierarchy());
    EXPECT_FALSE(splash->btn_age->gameObject()->activeInHierarchy());
    EXPECT_TRUE(log->UnreadErrors().empty());
}

TEST_F(GUIRootTest, ThePanelShowsTheNoticeAndTheAgeButtonOpensIt) {
    splash->btn_age->Press();
    ASSERT_TRUE(splash->pnl_FCM->activeInHierarchy());
    auto* notice = splash->pnl_FCM->GetComponentInChildren<Text_show>();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->text->text(), Text_show::Notice);
    EXPECT_TRUE(Locked());
    splash->ClosePnl();
    EXPECT_FALSE(splash->pnl_FCM->activeInHierarchy());
    // The panel and the splash both keep input off, so closing the panel alone must not give it
    // back.
    EXPECT_TRUE(Locked()) << "the splash still stands";
    splash->OnComplete();
    EXPECT_FALSE(Locked());
}

TEST_F(GUIRootTest, TheLoadingScreenAndThePlaneComeFromTheirTemplates) {
    splash->OnComplete();  // the splash holds the GUI until it has gone
    screens->ShowScreen(GUIScreenType::Loading);
    auto* loading = screens->ScreenByType<LoadingScreen>(GUIScreenType::Loading);
    ASSERT_NE(loading, nullptr);
    // The screen is placed relative to the camera, 20 units in front of it, so the check follows
    // the camera if its depth changes.
    EXPECT_EQ(loading->transform()->position().z, gui->GUICameraPosition().z + 20.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(Locked()) << "while the store works";

    bool hidden = false;
    screens->HideScreen(
        GUIScreenType::Loading, [&](GUIControl*) { hidden = true; }, true, true, false);
    SwitchPlane* plane = screens->CachedSwitchPlane();
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->IsTransitionRunning());
    Time::SetTimeScale(0.0f);  // the GUI moves on while the game is paused
    RunSeconds(2.0f);
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(plane->IsTransitionRunning());
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(log->UnreadErrors().empty());
}

TEST_F(GUIRootTest, ItsPopupsOpenAndCloseThroughItsCamera) {
    splash->OnComplete();
    GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
    ASSERT_NE(popups, nullptr);
    popups->ShowPopup(GUIPopupType::NoInternet, nullptr, true, true, false);
    RunSeconds(1.0f);
    ASSERT_TRUE(popups->IsPopupActive(GUIPopupType::NoInternet));
    GUIPopup* popup = popups->ActivePopups().back().get();
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get())) << "the GUI camera sees the button";
    RunSeconds(1.0f);
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_FALSE(Locked());
}

TEST_F(GUIRootTest, TheHudIsMadeAtPreLoadAndTheMenuShowsUnderIt) {
    splash->OnComplete();
    GameManager::OnGamePreLoad().Invoke();
    auto* hud = screens->ScreenByType<UniversalScreen>(GUIScreenType::Universal);
    ASSERT_NE(hud, nullptr);
    // The HUD already exists after the pre-load event but does not count as an active screen.
    EXPECT_TRUE(screens->ActiveScreens().empty());
    screens->ShowScreen(GUIScreenType::Menu);
    RunSeconds(1.0f);
    auto* menu = screens->ScreenByType<MenuScreen>(GUIScreenType::Menu);
    ASSERT_NE(menu, nullptr);
    // Showing the menu must hand the HUD that screen's settings, without a call from the test.
    EXPECT_EQ(hud->AppliedSettingsScreen(), menu);
    const auto play = testsupport::ScreenPointOf(menu->startButton.get());
    ASSERT_TRUE(play.has_value()) << "the GUI camera sees the play button";
    // 960 is half the screen width of 1920, so the play button sits in the middle; one pixel of
    // slack covers rounding.
    EXPECT_NEAR(play->x, 960.0f, 1.0f);
    EXPECT_TRUE(log->UnreadErrors().empty());
}

}  // namespace
