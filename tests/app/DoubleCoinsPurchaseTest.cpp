// The double-coins pack bought with a tap on the real popup of the game made
// from assets/templates/Game.json, and kept on the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/GameScene.h"
#include "app/ScriptedPlayer.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/Engine.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/input/UIManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/tasks/TaskPool.h"
#include "progression/GamePrefs.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "screens/DoubleCoinsPopup.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreen.h"
#include "support/GuiInput.h"

namespace {

using engine::android::KXStoreStandIn;

// Plays two launches of the game over one data folder. Each builds an Engine and a scene, runs
// frames until the double-coins popup is open and taps its buy button. In the first the purchase
// is scripted to succeed and the prefs are saved; Restart then clears the static state and loads
// those prefs again, so the folder is what carries the purchase over. A count of Loading screens
// tells a tap that starts a purchase from one that doesn't.
class DoubleCoinsPurchaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is fixed for the fixture's whole life, so both launches of the test find the
        // same folder.
        dataDir = std::filesystem::temp_directory_path() /
                  ("double-coins-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(dataDir);
        Restart();
    }
    void TearDown() override {
        engine::StaticState::ResetAll();
        std::filesystem::remove_all(dataDir);
    }

    // A new launch on the same data folder.
    void Restart() {
        // The reset goes first so that it can't undo the settings below, and the path and the
        // on-disk mode are set before Load, which reads the prefs under them.
        engine::StaticState::ResetAll();
        engine::Application::SetPersistentDataPath(dataDir.string());
        engine::PlayerPrefs::SetInMemory(false);
        engine::PlayerPrefs::Load();
        engine::Random::InitState(3);
        engine::Debug::SetPrintToStderr(false);
        ScriptedPlayer::UseRepeatableClock();
    }

    void RunSeconds(engine::Engine& e, float seconds) {
        // Unscaled time keeps the loop moving when the game is paused by its time scale. The 1e-4
        // margin absorbs float rounding: with an end of 3.5, a clock at 3.49995 counts as there
        // and costs no extra frame.
        const float end = engine::Time::unscaledTime() + seconds;
        while (engine::Time::unscaledTime() < end - 1e-4f) e.RunFrame();
    }

    // The game up to its first screen, with the store's products in, and
    // the popups of a first start (the story) closed; the double-coins popup open.
    DoubleCoinsPopup* OpenOffer(engine::Engine& e) {
        // The cap of 600 frames keeps a game that never starts from hanging the test.
        for (int i = 0;
             i < 600 && !(GameManager::InstanceIfExist() && GameManager::InstanceIfExist()->IsApplicationStarted());
             ++i) {
            engine::TaskPool::WaitUntilIdle(1.0);
            e.RunFrame();
        }
        RunSeconds(e, 2.0f);
        GUIPopupManager* popups = GUIPopupManager::InstanceIfExist();
        if (!popups) return nullptr;
        for (const auto& open : popups->ActivePopups()) {
            if (open) open->Hide(nullptr, true, 0.0f, true);
        }
        RunSeconds(e, 1.0f);
        popups->ShowPopup(GUIPopupType::DoubleCoins);
        RunSeconds(e, 1.5f);
        // The newest popup is expected last in the list. If another type is there the cast gives
        // null, which the callers assert against.
        return popups->ActivePopups().empty() ? nullptr
                                              : dynamic_cast<DoubleCoinsPopup*>(popups->ActivePopups().back().get());
    }

    std::filesystem::path dataDir;
};

TEST_F(DoubleCoinsPurchaseTest, ATapOnBuyStoresThePackAndTheNextStartSellsItNoMore) {
    int loadings = 0;
    const auto countLoading = [&](GUIScreen* screen) { loadings += screen->ScreenType() == GUIScreenType::Loading; };
    {
        // The block destroys the scene and the engine before Restart resets the static state under
        // them.
        engine::Engine e;
        GameScene scene;
        ASSERT_TRUE(scene.Load());
        DoubleCoinsPopup* popup = OpenOffer(e);
        ASSERT_NE(popup, nullptr);
        ShopItem* item = ShopManager::InstanceIfExist()->ShopItemByType(ShopItemType::DoubleCoinsSale);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->IsDataReceived());
        // The store's answer is set before the tap that asks for it.
        KXStoreStandIn::ScriptPurchase(item->ProductID(), KXStoreStandIn::PurchaseAnswer::Purchase);
        // Counting starts after OpenOffer, so the start-up's own loading screens stay out of the
        // number.
        GUIScreen::OnShowStart() += countLoading;
        ASSERT_TRUE(testsupport::TapItem(e, popup->buyButton.get()));
        RunSeconds(e, 2.0f);
        EXPECT_EQ(loadings, 1);
        EXPECT_FALSE(GUIPopupManager::InstanceIfExist()->IsPopupActive(GUIPopupType::DoubleCoins));
        EXPECT_TRUE(engine::UIManager::InputEnabled());
        EXPECT_TRUE(item->Bought());
        EXPECT_TRUE(CustomPrefs::GetBool(GamePrefs::IS_DOUBLE_COINS_BOUGHT, false));
        // Restart loads the prefs from the folder, so they have to be written before this launch
        // ends.
        engine::PlayerPrefs::Save();
        e.Quit();
    }
    Restart();
    loadings = 0;
    {
        engine::Engine e;
        GameScene scene;
        ASSERT_TRUE(scene.Load());
        // Read before a frame has run or a popup has opened, so the value comes from the saved
        // prefs.
        EXPECT_TRUE(CustomPrefs::GetBool(GamePrefs::IS_DOUBLE_COINS_BOUGHT, false));
        DoubleCoinsPopup* popup = OpenOffer(e);
        ASSERT_NE(popup, nullptr);
        GUIScreen::OnShowStart() += countLoading;
        ASSERT_TRUE(testsupport::TapItem(e, popup->buyButton.get()));
        RunSeconds(e, 2.0f);
        // The button must still take the tap, but no loading screen may follow and the popup must
        // stay open.
        EXPECT_EQ(loadings, 0);
        EXPECT_TRUE(GUIPopupManager::InstanceIfExist()->IsPopupActive(GUIPopupType::DoubleCoins));
        e.Quit();
    }
}

}  // namespace
