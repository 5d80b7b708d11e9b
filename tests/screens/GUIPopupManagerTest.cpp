/*
 * Checks how the popup manager opens, queues, stacks and drops popups, and what a popup does to
 * the input lock and the sound volumes while it is up. Requests go in through ShowPopup; the
 * outcome is read from the manager's open list and its queue, and from the static popup events.
 * Animated popups need frames to finish, so the tests settle the engine between a request and the
 * checks that depend on its end. Closing goes through a real tap on the close button, except where
 * a test calls the hide itself.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "audio/SoundsManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "platform/sprites/SortingGroup.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"

using P = GUIPopupType;

namespace {

class GUIPopupManagerTest : public screenstest::GuiFixture {
protected:
    // Searches from the bottom of the stack and returns the first match, so with two open popups
    // of one type it gives the lower one. Returns null when the type is not open. The pointer is
    // borrowed and goes stale once the popup is destroyed.
    GUIPopup* Open(P type) const {
        for (const auto& popup : popups->ActivePopups()) {
            if (popup && popup->PopupType() == type) return popup.get();
        }
        return nullptr;
    }
    // Lists the types from the bottom popup to the newest. Entries are used without a null check,
    // so the list must hold live popups when this is called.
    std::vector<P> OpenTypes() const {
        std::vector<P> types;
        for (const auto& popup : popups->ActivePopups()) types.push_back(popup->PopupType());
        return types;
    }
    // Waiting requests, the next one to open first. They are plain records: no popup exists for
    // them yet.
    std::vector<P> QueuedTypes() const {
        std::vector<P> types;
        for (const auto& info : popups->PopupsQueue()) types.push_back(info.popupType);
        return types;
    }
    // Taps the popup's close button and lets its hide run out.
    void Close(P type) {
        // A failed assertion leaves just this helper, not the test that called it; the test runs
        // on with the failure recorded. The popup should be settled first, since input is locked
        // while it animates in.
        GUIPopup* popup = Open(type);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
        Settle();
    }
};

// A request as the game makes it: overlay, duplicates allowed.
struct Request {
    P type;
    bool overlay;
    bool duplicates;
};

// A plain request opens if nothing is up and otherwise waits; an overlay skips the queue.
// Settings, Pause, Pause with duplicates allowed gives Settings open and Pause queued twice; with
// duplicates refused on the last request Pause waits once. Asking for the bottom popup's type
// again is dropped even with duplicates allowed, unless it comes as an overlay. NoInternet is
// refused a second time in either place.
TEST_F(GUIPopupManagerTest, RequestsOpenQueueOrDrop) {
    struct Case {
        const char* what;
        std::vector<Request> requests;
        std::vector<P> open;
        std::vector<P> queued;
    };
    const Case cases[] = {
        {"one at a time", {{P::Settings, false, true}, {P::Pause, false, true}}, {P::Settings}, {P::Pause}},
        {"the bottom popup's type again", {{P::Settings, false, true}, {P::Settings, false, true}}, {P::Settings}, {}},
        {"a queued type without duplicates",
         {{P::Settings, false, true}, {P::Pause, false, true}, {P::Pause, false, false}},
         {P::Settings},
         {P::Pause}},
        {"a queued type with duplicates",
         {{P::Settings, false, true}, {P::Pause, false, true}, {P::Pause, false, true}},
         {P::Settings},
         {P::Pause, P::Pause}},
        {"an open type without duplicates, even as overlay",
         {{P::Settings, false, true}, {P::Settings, true, false}},
         {P::Settings},
         {}},
        {"an overlay opens at once",
         {{P::Settings, false, true}, {P::NoInternet, true, true}},
         {P::Settings, P::NoInternet},
         {}},
        {"the same type overlaid with duplicates",
         {{P::NoVideo, true, true}, {P::NoVideo, true, true}},
         {P::NoVideo, P::NoVideo},
         {}},
        // Offline, the shell asks for it every frame.
        {"no internet is never open twice",
         {{P::NoInternet, true, true}, {P::NoInternet, true, true}},
         {P::NoInternet},
         {}},
        {"no internet is never queued twice nor behind itself",
         {{P::Settings, false, true}, {P::NoInternet, false, true}, {P::NoInternet, false, true}},
         {P::Settings},
         {P::NoInternet}},
        {"no internet overlaid on itself waiting",
         {{P::Settings, false, true}, {P::NoInternet, false, true}, {P::NoInternet, true, true}},
         {P::Settings},
         {P::NoInternet}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The null is the callback and the last false asks for the normal, animated show. No frame
        // runs between requests, so the later ones meet a popup that is still opening.
        for (const Request& r : c.requests) popups->ShowPopup(r.type, nullptr, r.overlay, r.duplicates, false);
        EXPECT_EQ(OpenTypes(), c.open);
        EXPECT_EQ(QueuedTypes(), c.queued);
        EXPECT_EQ(popups->IsAnyPopupActive(), !c.open.empty());
        // A type that merely waits must not be reported as active. The search leaves out a type
        // that is open as well as queued, for which the answer would rightly be yes.
        for (P queued : c.queued) {
            if (std::find(c.open.begin(), c.open.end(), queued) == c.open.end()) {
                EXPECT_FALSE(popups->IsPopupActive(queued));
            }
        }
        // Clean up: every popup hides at once, the queue drains.
        while (popups->IsAnyPopupActive()) popups->ActivePopups().back()->HideImmediately();
        // Hiding a popup can bring up the next from the queue, which is why the loop above repeats
        // until nothing is open; this frame then lets the last one finish going before the next
        // case.
        engine->RunFrames(1);
    }
}

// What was asked for at the time of the request, callback and immediate flag included, has to
// survive the wait in the queue. Requests leave it in the order they came: Pause, then NoVideo,
// one for each popup closed.
TEST_F(GUIPopupManagerTest, AQueuedRequestOpensWithItsCallbackAndFlagOnceTheOpenOneIsGone) {
    popups->ShowPopup(P::Settings);
    Settle();
    GUIControl* shown = nullptr;
    // The flags are no overlay, duplicates allowed, immediate. Settings is still open, so the
    // callback must not run yet.
    popups->ShowPopup(
        P::Pause, [&](GUIControl* c) { shown = c; }, false, true, true);
    popups->ShowPopup(P::NoVideo);
    EXPECT_EQ(QueuedTypes(), (std::vector<P>{P::Pause, P::NoVideo}));

    // The reference turns null when its object is destroyed, so it can prove the popup is gone; a
    // raw pointer would keep its old value.
    const engine::Ref<GUIPopup> settings(Open(P::Settings));
    Close(P::Settings);
    EXPECT_EQ(settings, nullptr);
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Pause});
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, Open(P::Pause));
    // Immediate: it was whole as soon as it opened.
    EXPECT_EQ(Open(P::Pause)->transform()->Find("Body")->localScale().x, 1.0f);
    EXPECT_EQ(QueuedTypes(), std::vector<P>{P::NoVideo});

    Close(P::Pause);
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::NoVideo});
    EXPECT_TRUE(QueuedTypes().empty());
}

// Depth and order follow the place in the stack: the first popup sits at z -150 with order 100,
// the second at -300 with order 110. A smaller z is nearer to the camera, and taps go to the
// nearer button.
TEST_F(GUIPopupManagerTest, OverlaysStackNearerAndHigherAndTheQueueWaitsForTheBottom) {
    popups->ShowPopup(P::Settings);
    popups->ShowPopup(P::NoInternet, nullptr, true, true, false);
    Settle();
    popups->ShowPopup(P::Pause);
    GUIPopup* settings = Open(P::Settings);
    GUIPopup* notice = Open(P::NoInternet);
    EXPECT_EQ(settings->transform()->localPosition().z, -150.0f);
    EXPECT_EQ(notice->transform()->localPosition().z, -300.0f);
    // Above every screen's own orders.
    EXPECT_EQ(settings->GetComponent<engine::SortingGroup>()->sortingOrder(), 100);
    EXPECT_EQ(notice->GetComponent<engine::SortingGroup>()->sortingOrder(), 110);

    Close(P::NoInternet);  // the nearer close button takes the tap
    EXPECT_FALSE(log->Contains(engine::LogType::Log, "You hiding not the last popup"));
    // One popup has gone, but Settings is still up at the bottom, so Pause goes on waiting.
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Settings});
    EXPECT_EQ(QueuedTypes(), std::vector<P>{P::Pause});

    Close(P::Settings);
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Pause});
}

TEST_F(GUIPopupManagerTest, HidingAPopupBelowTheNewestIsLoggedAndStillRemoved) {
    popups->ShowPopup(P::Settings);
    popups->ShowPopup(P::NoInternet, nullptr, true, true, false);
    Settle();
    GUIPopup* settings = Open(P::Settings);
    const engine::Ref<GUIPopup> watched(settings);
    // Called directly, because a tap on the lower popup's button would be taken by the overlay in
    // front of it.
    settings->Hide();
    Settle();
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "You hiding not the last popup in popups queue. Is it right?"));
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::NoInternet});
    EXPECT_EQ(watched, nullptr);
}

// A missing template shows up at different times: the overlay request fails at once, the queued
// one when Settings has gone and its turn comes. That makes two equal errors. The failed request
// leaves the queue instead of blocking it, and its callback does not run.
TEST_F(GUIPopupManagerTest, ARequestWithoutTemplateChangesNothing) {
    popups->ShowPopup(P::Settings);
    int calls = 0;
    for (bool overlay : {true, false})
        popups->ShowPopup(
            P::RateUs, [&](GUIControl*) { ++calls; }, overlay, true, false);
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Settings});
    EXPECT_EQ(QueuedTypes(), std::vector<P>{P::RateUs});  // a queued request meets its template at its turn
    popups->ActivePopups().back()->HideImmediately();
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_TRUE(QueuedTypes().empty());
    EXPECT_EQ(calls, 0);
    const std::string error = "There is no popup prefab with type RateUs";
    EXPECT_EQ(log->messages(engine::LogType::Error), (std::vector<std::string>{error, error}));
}

// Records the holders of the lock and the InGame volume at every event, so a changed order shows
// up as a changed line. Showing lowers the volume from 0.8 to 0.3 by the time the callback runs,
// and the callback comes before the shown event. Hiding raises the volume at once but keeps the
// lock until the animation has ended.
TEST_F(GUIPopupManagerTest, OnePopupRunsItsStepsInOrder) {
    std::vector<std::string> events;
    // Builds lines such as "shown [] InGame 0.3". Three characters of the number are enough for
    // one decimal and keep float noise out of the comparison.
    auto note = [&](const std::string& what) {
        std::string line = what + " [";
        for (const std::string& holder : Holders()) line += holder + ";";
        line += "] InGame " + std::to_string(Volume("InGame")).substr(0, 3);
        events.push_back(line);
    };
    GUIPopup::OnShowStart().Add([&](GUIPopup*) { note("show start"); });
    GUIPopup::OnShow().Add([&](GUIPopup*) { note("shown"); });
    // The destroy flag tells whether the manager's own removal ran before this listener, which was
    // added later.
    GUIPopup::OnHide().Add(
        [&](GUIPopup* p) { note(std::string("hidden") + (p->gameObject()->IsDestroyPending() ? " and going" : "")); });
    popups->ShowPopup(P::Settings, [&](GUIControl*) { note("callback"); });
    // Noted straight after the request returns, before a frame has run, so it must land between
    // the show start and the callback.
    events.push_back(std::string("popup sound queued ") + (audio->QueuedCount() == 1 ? "yes" : "no"));
    Settle();
    GUIPopup* popup = Open(P::Settings);
    popup->Hide([&](GUIControl*) { note("hide callback"); });
    // Taken in the same frame as the Hide call: the popup already holds the lock and the volume is
    // already back.
    note("hiding");
    Settle();
    const std::vector<std::string> expected = {
        "show start [Popups;] InGame 0.8",  // the manager locks from the making of the popup
        "popup sound queued yes",
        "callback [] InGame 0.3",
        "shown [] InGame 0.3",
        "hiding [Settings(Clone);] InGame 0.8",
        "hide callback [] InGame 0.8",
        // The manager took it out as the first listener of the event.
        "hidden and going [] InGame 0.8",
    };
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_TRUE(engine::UIManager::InputEnabled());
}

// Two holders are expected, the manager and the popup itself, and both must let go before input
// returns. No frame has run at the first check.
TEST_F(GUIPopupManagerTest, TheOpenPopupHoldsTheLockWhileItAnimates) {
    popups->ShowPopup(P::Settings);
    EXPECT_EQ(Holders(), (std::vector<std::string>{"Popups", "Settings(Clone)"}));
    EXPECT_FALSE(engine::UIManager::InputEnabled());
    Settle();
    EXPECT_TRUE(Holders().empty());
    EXPECT_TRUE(engine::UIManager::InputEnabled());
}

// While a popup is up, both categories are lowered to 0.3, from 0.6 for music and 0.8 for InGame.
// Closing restores the earlier volume, except for a category switched off meanwhile: that one must
// stay at 0, or the player's choice would be undone.
TEST_F(GUIPopupManagerTest, VolumesComeBackOnlyWhereTheSwitchLeftSomething) {
    struct Case {
        const char* what;
        bool musicOffWhileOpen;
        bool soundsOffWhileOpen;
        float musicAfter;
        float inGameAfter;
    };
    const Case cases[] = {
        {"switches untouched", false, false, 0.6f, 0.8f},
        {"music switched off", true, false, 0.0f, 0.8f},
        {"sounds switched off", false, true, 0.6f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Undoes the switches of the case before, so that each case opens its popup at full
        // volume.
        audio->EnableMusic();
        audio->EnableSounds();
        popups->ShowPopup(P::Settings);
        Settle();
        EXPECT_FLOAT_EQ(Volume("Music"), 0.3f);
        EXPECT_FLOAT_EQ(Volume("InGame"), 0.3f);
        if (c.musicOffWhileOpen) audio->DisableMusic();
        if (c.soundsOffWhileOpen) audio->DisableSounds();
        Close(P::Settings);
        EXPECT_FLOAT_EQ(Volume("Music"), c.musicAfter);
        EXPECT_FLOAT_EQ(Volume("InGame"), c.inGameAfter);
    }
}

// Music was off when the popup opened, so there was no audible level to lower. Switching it on
// must still give 0.3 while the popup is up, and closing must lead to the normal 0.6, not back to
// silence.
TEST_F(GUIPopupManagerTest, TurningASwitchOnWhileOpenLowersTheCategoryAgain) {
    audio->DisableMusic();
    popups->ShowPopup(P::Settings);
    Settle();
    audio->EnableMusic();
    EXPECT_FLOAT_EQ(Volume("Music"), 0.3f);
    Close(P::Settings);
    EXPECT_FLOAT_EQ(Volume("Music"), 0.6f);
}

}  // namespace

namespace {

// Each developer entry works while its button has a name. With the hide name cleared, Pause stays
// open; with the name put back, the same call closes it. A cleared show name stops the opening in
// the same way.
TEST_F(GUIPopupManagerTest, TheDeveloperEntriesOpenAndCloseTheChosenTypeWhileNamed) {
    popups->debugPopupType = P::Pause;
    popups->ShowDebugPopup();
    Settle();
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Pause});
    popups->debugHideButton.clear();
    popups->HideDebugPopup();
    Settle();
    EXPECT_EQ(OpenTypes(), std::vector<P>{P::Pause});
    popups->debugHideButton = "HideDebugPopup";
    popups->HideDebugPopup();
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
    popups->debugShowButton.clear();
    popups->ShowDebugPopup();
    EXPECT_FALSE(popups->IsAnyPopupActive());
}

// With the manager inactive nothing can be spread over frames, so the whole show, callback
// included, has to finish inside ShowPopup, and the hide inside Hide. No frame is run here; a step
// put off to a later frame would leave its count at 0.
TEST_F(GUIPopupManagerTest, UnderAnInactiveManagerAPopupShowsAtOnceInOneRound) {
    int starts = 0, shows = 0, hides = 0, callbacks = 0;
    GUIPopup::OnShowStart().Add([&](GUIPopup*) { ++starts; });
    GUIPopup::OnShow().Add([&](GUIPopup*) { ++shows; });
    GUIPopup::OnHide().Add([&](GUIPopup*) { ++hides; });
    popups->gameObject()->SetActive(false);
    popups->ShowPopup(P::Settings, [&](GUIControl*) { ++callbacks; });
    EXPECT_EQ(std::vector<int>({starts, shows, callbacks}), std::vector<int>({1, 1, 1}));
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.3f);
    // The lock taken for the show must be given back in the same call, otherwise input would stay
    // off with no animation left to release it.
    EXPECT_TRUE(Holders().empty());
    Open(P::Settings)->Hide();
    EXPECT_EQ(hides, 1);
    // The volume saved before the show, not the lowered one.
    EXPECT_FLOAT_EQ(Volume("InGame"), 0.8f);
}

}  // namespace
