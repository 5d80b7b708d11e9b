/*
 * Drives the pause popup by tapping its buttons and checks how the run, the clock, the screens and
 * the analytics stand afterwards. The fixture brings up a settled run screen with music, sounds
 * and vibration available, and each test then opens the popup through Open. Results are read from
 * shared state: the shell's paused flag, the time scale, the restart counter and the recorded
 * events ending in "_off". One test leaves through the menu button, one closes back to the run,
 * and one sends the application to the background.
 */
#include <string>
#include <vector>

#include "audio/SoundObject.h"
#include "flight/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Analytics.h"
#include "screens/PausePopup.h"
#include "support/GuiInput.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

// The game's pause popup over stand-in run and menu screens, with the shell
// that it pauses.
class PausePopupTest : public screenstest::GameGuiFixture {
protected:
    // Input is enabled after Settle has run frames, because the shell locks the GUI when it starts
    // and an earlier release would be undone. The log is cleared last, so start-up messages do not
    // count against a test.
    void SetUp() override {
        GameGuiFixture::SetUp();
        UsePopups({"GUI/Popups/PausePopup"});
        engine::Debug::SetDebugBuild(false);  // analytics only leave release builds
        shell = engine::GameObject::Create("Shell")->AddComponent<GameManager>();
        GameManager::OnGameRestart() += [this] { ++restarts; };
        audio->EnableMusic();
        audio->EnableSounds();
        statistics->SetIsVibrationAvailable(true);
        screens->ShowScreen(GUIScreenType::Game);
        Settle();
        GUIManager::InputEnable(shell);  // as start-up does once it is through
        log->Clear();
    }

    // Returns the newest active popup, or null when none is active or it has another type. The
    // EXPECT records that failure without stopping the test, so callers assert on the result
    // before using it.
    PausePopup* Open() {
        popups->ShowPopup(GUIPopupType::Pause, nullptr, false, false, false);
        Settle();
        auto* popup =
            dynamic_cast<PausePopup*>(popups->ActivePopups().empty() ? nullptr : popups->ActivePopups().back().get());
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    void Tap(const engine::Ref<engine::UIItem>& item) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(testsupport::TapItem(*engine, item.get()));
    }

    static std::vector<std::string> OffEvents() {
        std::vector<std::string> names;
        for (const auto& e : engine::Analytics::RecordedEvents()) {
            if (e.name.ends_with("_off")) names.push_back(e.name);
        }
        return names;
    }

    GameManager* shell = nullptr;
    int restarts = 0;
};

TEST_F(PausePopupTest, SwitchesTurnedOffAreReportedAndTheMenuButtonAbandonsTheRunUnpaused) {
    // The scale is 0.5 before the popup opens, yet 1.0 is expected after leaving: the popup ends
    // slow motion and does not bring back the earlier value.
    engine::Time::SetTimeScale(0.5f);  // a slow-motion kick is running
    PausePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(shell->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_EQ(popup->musicLabel->Text(), "Music on");

    Tap(popup->soundsButton);
    Tap(popup->vibrationButton);
    Tap(popup->musicButton);
    Tap(popup->musicButton);  // off and on again: nothing to report
    EXPECT_EQ(popup->soundsLabel->Text(), "Sounds off");
    EXPECT_EQ(popup->vibrationLabel->Text(), "Vibration off");
    EXPECT_TRUE(OffEvents().empty());

    Tap(popup->menuButton);
    // Leaving takes some frames, so the loop waits for the first restart and gives up after 600.
    // The switches are reported on the way out, not at the tap, which is why the list was still
    // empty above.
    for (int frame = 0; frame < 600 && restarts == 0; ++frame) engine->RunFrame();
    EXPECT_EQ(OffEvents(), (std::vector<std::string>{"sound_off", "taptick_off"}));
    EXPECT_FALSE(popups->IsAnyPopupActive());
    EXPECT_NE(screens->ScreenByType<GUIScreen>(GUIScreenType::Menu), nullptr);
    EXPECT_EQ(screens->ScreenByType<GUIScreen>(GUIScreenType::Game), nullptr);
    EXPECT_FALSE(shell->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(statistics->IsGameChestGot());
}

TEST_F(PausePopupTest, CloseResumesTheRunWithoutEvents) {
    PausePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    Tap(popup->closeButton);
    Settle();
    EXPECT_FALSE(shell->IsGamePaused());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(restarts, 0);
    EXPECT_TRUE(OffEvents().empty());
    EXPECT_NE(screens->ScreenByType<GUIScreen>(GUIScreenType::Game), nullptr);
}

// With the popup open the game stands still; going to the background must
// still pause every sound at once, and coming back resume them.
TEST_F(PausePopupTest, BackgroundingWhileOpenPausesEverySound) {
    ASSERT_NE(Open(), nullptr);
    SoundObject* sound = SoundsManager::Play("coin_collision");
    ASSERT_NE(sound, nullptr);
    // The sound must be playing before the pause is sent, or the paused check would prove nothing.
    engine->RunFrames(2);
    ASSERT_TRUE(sound->IsPlaying());
    engine->SendApplicationPause(true);
    engine->RunFrame();
    EXPECT_TRUE(sound->IsPaused());
    engine->SendApplicationPause(false);
    engine->RunFrame();
    EXPECT_FALSE(sound->IsPaused());
}

}  // namespace
