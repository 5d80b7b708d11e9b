/*
 * Drives the screen manager through a running engine and checks what a change of screen leaves
 * behind: stack order, depths, objects kept or destroyed, input lock, callbacks and category
 * volumes. A test shows or hides screens, runs frames until the animations are over, then reads
 * the state through the helpers of the test class. Settle covers one screen's own animation,
 * SettleChange a change behind the transition plane; checks made before either one look at a
 * change under way. Loops inside a test share one GUI root, so each round must leave it fit for
 * the next.
 */
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/IGUIScreenBackButton.h"
#include "screens/LoaderScreen.h"
#include "screens/SwitchPlane.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"

using S = GUIScreenType;

// A screen with a back action, as the daily gift's: back to the menu behind
// the transition, the screen destroyed.
class BackScreen : public GUIScreen, public IGUIScreenBackButton {
public:
    // The flags are plane, destroy and hide-before, in that order: the change runs behind the
    // plane, this screen is destroyed by it, and it is not hidden ahead of the plane.
    void ApplyBackAction() override {
        GUIScreenManager::Instance()->HideCurrentAndShow(S::Menu, nullptr, true, true, false);
    }
};
// The fixture's DailyGift template names its component "BackScreen", so the type has to be
// registered under that name.
ENGINE_REGISTER_COMPONENT(BackScreen);

namespace {

class GUIScreenManagerTest : public screenstest::GuiFixture {
protected:
    // Bottom of the stack first: showing Menu and then Game gives {Menu, Game}, the front screen
    // last.
    std::vector<S> Stack() const {
        std::vector<S> types;
        for (const auto& screen : screens->ActiveScreens()) types.push_back(screen->ScreenType());
        return types;
    }
    // Local z in list order. The GUI camera stands at z -1000 and the root at 0, so the smaller
    // value is nearer to the viewer.
    std::vector<float> Depths(const std::vector<engine::Ref<GUIScreen>>& list) const {
        std::vector<float> z;
        for (const auto& screen : list) z.push_back(screen->transform()->localPosition().z);
        return z;
    }
    // Also finds deactivated screens that are still stacked and the always-present ones; null
    // means that no such screen is left.
    GUIScreen* Find(S type) const { return screens->ScreenByType<GUIScreen>(type); }
    // The plane scales in and out in 0.5 s each, the screens animate in 0.25 s.
    void SettleChange() { engine->RunFrames(3 * kSettleFrames); }
};

TEST_F(GUIScreenManagerTest, ShowingAStackedTypeBringsTheSameScreenToTheFront) {
    screens->ShowScreen(S::Menu);
    screens->ShowScreen(S::Game);
    Settle();
    const engine::Ref<GUIScreen> menu(Find(S::Menu));
    EXPECT_EQ(Stack(), (std::vector<S>{S::Menu, S::Game}));
    // The first screen lies at 350, the next one 150 nearer. Once Menu moves to the front below,
    // it must end at 200.
    EXPECT_EQ(Depths(screens->ActiveScreens()), (std::vector<float>{350, 200}));

    GUIControl* finished = nullptr;
    screens->ShowScreen(S::Menu, [&](GUIControl* c) { finished = c; });
    Settle();
    EXPECT_EQ(Stack(), (std::vector<S>{S::Game, S::Menu}));
    EXPECT_EQ(Find(S::Menu), menu.get());
    EXPECT_EQ(finished, menu.get());
    EXPECT_EQ(menu->transform()->localPosition().z, 200);
    EXPECT_EQ(screens->LastActiveScreenType(), S::Menu);
    // Counts the Menu screens among the manager's children rather than in the stack, so a second
    // instance that the stack does not list is caught too.
    int menus = 0;
    for (GUIScreen* screen : screens->GetComponentsInChildren<GUIScreen>(true))
        menus += screen->ScreenType() == S::Menu;
    EXPECT_EQ(menus, 1);
}

TEST_F(GUIScreenManagerTest, ReplacingTheCurrentScreenDestroysItByDefault) {
    screens->ShowScreen(S::Menu);
    Settle();
    const engine::Ref<GUIScreen> menu(Find(S::Menu));
    GUIControl* finished = nullptr;
    screens->HideCurrentAndShow(S::Game, [&](GUIControl* c) { finished = c; });
    SettleChange();
    EXPECT_EQ(Stack(), std::vector<S>{S::Game});
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(finished, Find(S::Game));
    EXPECT_EQ(Depths(screens->ActiveScreens()), std::vector<float>{350});
    EXPECT_TRUE(Holders().empty());
    EXPECT_TRUE(engine::UIManager::InputEnabled());
}

TEST_F(GUIScreenManagerTest, AClearingHistoryScreenLeavesAStackOfOne) {
    // Both lists are set before the preload event, which creates the always-present screens.
    // Universal stays outside the stack, so clearing the history must not touch it.
    screens->clearingHistoryScreens = {S::Roulette};
    screens->alwaysExistScreensTypes = {S::Universal};
    GameManager::OnGamePreLoad().Invoke();
    std::vector<engine::Ref<GUIScreen>> before;
    // No frame runs between the shows: a screen can be found by its type as soon as ShowScreen
    // returns. The Refs read null once their objects are destroyed, which tells destruction from
    // mere removal from the list.
    for (S type : {S::Menu, S::Game, S::DailyGift}) {
        screens->ShowScreen(type);
        before.emplace_back(Find(type));
    }
    Settle();
    screens->ShowScreen(S::Roulette);
    Settle();
    EXPECT_EQ(Stack(), std::vector<S>{S::Roulette});
    EXPECT_EQ(Depths(screens->ActiveScreens()), std::vector<float>{350});
    for (const auto& screen : before) EXPECT_EQ(screen, nullptr);
    ASSERT_NE(Find(S::Universal), nullptr);
    EXPECT_TRUE(Find(S::Universal)->gameObject()->activeSelf());
}

TEST_F(GUIScreenManagerTest, AScreenLeftBehindTheTransitionIsReusedOnTheWayBack) {
    screens->ShowScreen(S::Menu);
    Settle();
    const engine::Ref<GUIScreen> menu(Find(S::Menu));
    // The menu's daily-gift offer: hidden first, then the plane, the menu kept.
    screens->HideCurrentAndShow(S::DailyGift, nullptr, true, false, true);
    SettleChange();
    EXPECT_EQ(Stack(), (std::vector<S>{S::Menu, S::DailyGift}));
    // Menu is inactive but still stacked, which lets the way back switch this object on again
    // instead of making a new one.
    EXPECT_FALSE(menu->gameObject()->activeSelf());
    const engine::Ref<GUIScreen> gift(Find(S::DailyGift));

    // The back action is a separate base class, reached from the screen by a cross-cast. It
    // succeeds because the fixture builds DailyGift from BackScreen.
    auto* back = dynamic_cast<IGUIScreenBackButton*>(gift.get());
    ASSERT_NE(back, nullptr);
    back->ApplyBackAction();
    SettleChange();
    EXPECT_EQ(gift, nullptr);
    EXPECT_EQ(Stack(), std::vector<S>{S::Menu});
    EXPECT_EQ(Find(S::Menu), menu.get());
    EXPECT_TRUE(menu->gameObject()->activeSelf());
    EXPECT_TRUE(menu->IsShown());
    EXPECT_EQ(menu->transform()->localPosition().z, 350);
    EXPECT_TRUE(Holders().empty());
}

TEST_F(GUIScreenManagerTest, HidesLeaveTheStackAsAskedAndCallBackWithTheScreen) {
    struct Case {
        const char* what;
        bool plane, destroy, hideBefore;
    };
    // Hiding before the plane needs a plane, so that flag is set only together with it: six of the
    // eight combinations remain.
    const Case cases[] = {
        {"destroy", false, true, false},
        {"destroy behind the plane", true, true, false},
        {"destroy, hidden before the plane", true, true, true},
        {"deactivate", false, false, false},
        {"deactivate behind the plane", true, false, false},
        {"deactivate, hidden before the plane", true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens->ShowScreen(S::Menu);
        Settle();
        // Kept beside the Ref, which turns null on destruction. After that the raw pointer is only
        // compared as an address, never followed.
        GUIScreen* shown = Find(S::Menu);
        const engine::Ref<GUIScreen> menu(shown);
        std::vector<GUIControl*> finished;
        screens->HideScreen(
            S::Menu, [&](GUIControl* s) { finished.push_back(s); }, c.plane, c.destroy, c.hideBefore);
        // A destroyed screen is out of the stack before it starts to move.
        EXPECT_EQ(Find(S::Menu) == nullptr, c.destroy);
        EXPECT_FALSE(engine::UIManager::InputEnabled());
        engine->RunFrames(10);
        EXPECT_TRUE(finished.empty());
        SettleChange();
        EXPECT_EQ(finished, std::vector<GUIControl*>{shown});
        EXPECT_EQ(menu == nullptr, c.destroy);
        // A deactivating hide keeps the screen in the stack, in contrast to the destroying rows.
        if (menu) {
            EXPECT_FALSE(menu->gameObject()->activeSelf());
            EXPECT_EQ(Stack(), std::vector<S>{S::Menu});
        }
        EXPECT_TRUE(Holders().empty());
        EXPECT_TRUE(engine::UIManager::InputEnabled());
        // A kept menu would be brought back by the next ShowScreen; destroying it gives the next
        // row a new one.
        if (menu) engine::Object::DestroyImmediate(menu->gameObject());
    }
}

// A screen destroyed while it hides never finishes its hide: the closing step
// runs when it dies, so the lock taken for the hide is let go.
TEST_F(GUIScreenManagerTest, AScreenDestroyedInTheMiddleOfItsHideLeavesInputUnlocked) {
    for (const bool plane : {false, true}) {
        SCOPED_TRACE(plane ? "behind the plane" : "alone");
        screens->ShowScreen(S::Menu);
        Settle();
        GUIScreen* menu = Find(S::Menu);
        ASSERT_NE(menu, nullptr);
        std::vector<GUIControl*> finished;
        // With !plane as the destroy flag, the hide alone would destroy the screen and the one
        // behind the plane would only deactivate it. In both rounds the Destroy below comes first.
        screens->HideScreen(
            S::Menu, [&](GUIControl* s) { finished.push_back(s); }, plane, !plane, true);
        engine->RunFrames(5);
        EXPECT_FALSE(engine::UIManager::InputEnabled());
        engine::Object::Destroy(menu->gameObject());
        engine->RunFrames(2);
        EXPECT_TRUE(Holders().empty());
        EXPECT_TRUE(engine::UIManager::InputEnabled());
        // The caller still learns that the hide is over, but receives null because the screen is
        // gone.
        EXPECT_EQ(finished, std::vector<GUIControl*>{nullptr});
        SettleChange();
        EXPECT_EQ(finished.size(), 1u);
        EXPECT_TRUE(engine::UIManager::InputEnabled());
    }
}

// The splash waits three seconds of real time after loading, whatever the
// clock of the run beneath it does, and no tap reaches the GUI meanwhile.
TEST_F(GUIScreenManagerTest, TheSplashHidesInRealTimeAndLocksTheGUIUntilThen) {
    // The open popup is the probe: its close button acts as soon as input gets through.
    popups->ShowPopup(GUIPopupType::Settings, nullptr, true, true, false);
    Settle();
    ASSERT_TRUE(popups->IsPopupActive(GUIPopupType::Settings));
    GUIPopup* popup = popups->ActivePopups().back().get();

    auto* splash = engine::GameObject::Create("Splash")->AddComponent<LoaderScreen>();
    int hidden = 0;
    splash->OnLoaderHide += [&hidden] { ++hidden; };
    screens->StopCoroutine(screens->waitRoutine);  // the fixture's load had no splash
    screens->loaderScreen = splash;
    splash->Show();
    EXPECT_EQ(Holders(), std::vector<std::string>{"Splash"});
    // At a tenth of the speed, three scaled seconds would last thirty real ones, so a wait on the
    // scaled clock would miss the check at 3.1 s.
    engine::Time::SetTimeScale(0.1f);
    GameManager::OnGamePostLoad().Invoke();
    const float loaded = engine::Time::unscaledTime();
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
    Settle();
    EXPECT_TRUE(popups->IsPopupActive(GUIPopupType::Settings)) << "the tap reached the popup under the splash";
    while (engine::Time::unscaledTime() < loaded + 2.9f) engine->RunFrames(1);
    EXPECT_EQ(hidden, 0);
    EXPECT_FALSE(engine::UIManager::InputEnabled());
    while (engine::Time::unscaledTime() < loaded + 3.1f) engine->RunFrames(1);
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(Holders().empty());
    EXPECT_TRUE(engine::UIManager::InputEnabled());
    // The same tap now closes the popup, so the earlier one failed because of the lock and not
    // because it missed the button.
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
    Settle();
    EXPECT_FALSE(popups->IsPopupActive(GUIPopupType::Settings));
    engine::Time::SetTimeScale(1.0f);
}

TEST_F(GUIScreenManagerTest, MissingScreensAndEmptyStacks) {
    int shown = 0;
    screens->ShowScreen(S::Upgrade, [&](GUIControl*) { ++shown; });
    SettleChange();
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(log->messages(engine::LogType::Error),
              std::vector<std::string>{"There is no screen prefab with type Upgrade"});

    struct Case {
        const char* what;
        bool plane;
        bool atOnce;
    };
    for (const Case& c : {Case{"without the plane", false, true}, Case{"behind the plane", true, false}}) {
        SCOPED_TRACE(c.what);
        std::vector<GUIControl*> finished;
        const auto record = [&](GUIControl* s) { finished.push_back(s); };
        // Neither call finds a screen. Without the plane both answer at once, which makes two
        // entries. Behind the plane the hide of Game answers only after the transition, while the
        // hide of the current screen answers at once: one entry now, two after SettleChange.
        screens->HideScreen(S::Game, record, c.plane, true, false);
        screens->HideCurrentScreen(record, c.plane, true, false);
        EXPECT_EQ(finished.size(), c.atOnce ? 2u : 1u);  // an empty stack calls back at once
        SettleChange();
        EXPECT_EQ(finished, (std::vector<GUIControl*>{nullptr, nullptr}));
    }
    EXPECT_EQ(screens->LastActiveScreenType(), S::None);
}

TEST_F(GUIScreenManagerTest, DepthsOfTheLoadingAndTheAlwaysPresentScreens) {
    // ChestMenu has no template, so it is logged and skipped. The other three close up without a
    // gap, 50 apart, the first listed farthest back at 100.
    screens->alwaysExistScreensTypes = {S::Universal, S::ChestMenu, S::LeaderBoard, S::WhackAMole};
    GameManager::OnGamePreLoad().Invoke();
    EXPECT_EQ(log->messages(engine::LogType::Error),
              std::vector<std::string>{"There is no screen prefab with type ChestMenu"});
    EXPECT_EQ(Depths(screens->AlwaysExistScreens()), (std::vector<float>{100, 50, 0}));
    for (const auto& screen : screens->AlwaysExistScreens()) EXPECT_TRUE(screen->IsShown());
    EXPECT_TRUE(screens->ActiveScreens().empty());

    screens->ShowScreen(S::Menu);
    screens->ShowScreen(S::Loading);
    // Loading does not take a stack depth: it sits at -980, 20 units in front of the camera, and
    // Menu keeps the 350 of a first screen.
    EXPECT_EQ(Find(S::Loading)->transform()->localPosition().z, -1000 + 20);
    EXPECT_EQ(Find(S::Menu)->transform()->localPosition().z, 350);
}

TEST_F(GUIScreenManagerTest, OneScreenRunsItsStepsInOrder) {
    std::vector<std::string> events;
    // Records who holds the lock and the InGame volume at the moment of the event. to_string
    // writes 0.8 as "0.800000", and the first three characters are enough.
    auto note = [&](const std::string& what) {
        std::string line = what + " [";
        for (const std::string& holder : Holders()) line += holder + ";";
        line += "] InGame " + std::to_string(Volume("InGame")).substr(0, 3);
        events.push_back(line);
    };
    GUIScreen::OnShowStart().Add([&](GUIScreen*) { note("show start"); });
    GUIScreen::OnShow().Add([&](GUIScreen*) { note("shown"); });
    GUIScreen::OnHideStart().Add([&](GUIScreen*) { note("hide start"); });
    GUIScreen::OnHide().Add([&](GUIScreen*) { note("hidden"); });
    screens->ShowScreen(S::Menu, [&](GUIControl*) { note("callback"); });
    note("showing");
    Settle();
    screens->HideScreen(
        S::Menu, [&](GUIControl*) { note("hide callback"); }, false, false, false);
    note("hiding");
    Settle();
    // The manager locks input before the start event and the screen joins it afterwards. Both have
    // let go by the time of the callback, which comes ahead of the shown or hidden event. The
    // volume is back at 0.8 as soon as the hide is under way, not only at its end.
    const std::vector<std::string> expected = {
        "show start [Screens;] InGame 0.8", "showing [Screens;Menu(Clone);] InGame 0.3",
        "callback [] InGame 0.3",           "shown [] InGame 0.3",
        "hide start [Screens;] InGame 0.3", "hiding [Screens;Menu(Clone);] InGame 0.8",
        "hide callback [] InGame 0.8",      "hidden [] InGame 0.8",
    };
    EXPECT_EQ(events, expected);
}

TEST_F(GUIScreenManagerTest, AScreenLowersAndRestoresTheCategories) {
    struct Case {
        const char* what;
        float music;
        bool musicOffWhileShown;
        float musicShown, inGameShown, musicAfter, inGameAfter;
    };
    // A shown screen caps both categories at 0.3. Music at 0.1 is under the cap and stays; 0.6
    // drops to 0.3 and returns to 0.6. If music is switched off in between, the hide must not
    // bring the saved 0.6 back.
    const Case cases[] = {
        {"below the ceiling stays", 0.1f, false, 0.1f, 0.3f, 0.1f, 0.8f},
        {"above the ceiling comes back", 0.6f, false, 0.3f, 0.3f, 0.6f, 0.8f},
        {"music switched off meanwhile", 0.6f, true, 0.0f, 0.3f, 0.0f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Volumes carry over from the previous row, so each row sets its own starting state.
        audio->EnableMusic();
        audio->SetVolumeForCategory("Music", c.music);
        audio->SetVolumeForCategory("InGame", 0.8f);
        screens->ShowScreen(S::Menu);
        Settle();
        if (c.musicOffWhileShown) audio->DisableMusic();
        EXPECT_FLOAT_EQ(Volume("Music"), c.musicShown);
        EXPECT_FLOAT_EQ(Volume("InGame"), c.inGameShown);
        screens->HideScreen(S::Menu);
        Settle();
        EXPECT_FLOAT_EQ(Volume("Music"), c.musicAfter);
        EXPECT_FLOAT_EQ(Volume("InGame"), c.inGameAfter);
    }
}

}  // namespace

namespace {

// No frame is run here: with the manager's object inactive, the show and the hide finish inside
// their calls, with each event and callback raised once and the lock already free on return.
TEST_F(GUIScreenManagerTest, UnderAnInactiveManagerAScreenShowsAtOnceInOneRound) {
    int starts = 0, shows = 0, callbacks = 0;
    GUIScreen::OnShowStart().Add([&](GUIScreen*) { ++starts; });
    GUIScreen::OnShow().Add([&](GUIScreen*) { ++shows; });
    screens->gameObject()->SetActive(false);
    screens->ShowScreen(S::Menu, [&](GUIControl*) { ++callbacks; });
    EXPECT_EQ(std::vector<int>({starts, shows, callbacks}), std::vector<int>({1, 1, 1}));
    EXPECT_TRUE(Holders().empty());
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.3f);
    int hides = 0;
    screens->HideScreen(S::Menu, [&](GUIControl*) { ++hides; });
    EXPECT_EQ(hides, 1);
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.8f);
}

}  // namespace
