// The store offers, the settings and the social popups made from the
// game's own templates, selling through the desktop store.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "flight/AudioManager.h"
#include "flight/GameManager.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "monetization/KXSharingManager.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/device/Analytics.h"
#include "platform/input/Input.h"
#include "platform/input/UIItem.h"
#include "platform/input/UIManager.h"
#include "platform/resources/Template.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Text.h"
#include "progression/GamePrefs.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItem.h"
#include "progression/ShopManager.h"
#include "progression/StatisticsManager.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "screens/DoubleCoinsPopup.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"
#include "screens/LoaderScreen.h"
#include "screens/MenuScreen.h"
#include "screens/MiniBankPopup.h"
#include "screens/SettingsPopup.h"
#include "screens/SocialPopups.h"
#include "screens/SubscriptionPopups.h"
#include "support/EngineTest.h"
#include "tests/screens/GuiFixture.h"

using namespace engine;
using engine::android::KXStoreStandIn;

namespace {

using P = GUIPopupType;

// Builds the GUI, the shop and the progression managers anew for each test, so a purchase or a
// changed setting starts from the same state. SetUp ends with the network reachable and the
// store's product data requested; tests then change one condition at a time, press a button and
// let frames run until the answer has worked through.
class StoreOffersTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        Screen::SetResolution(1920, 1080);
        // The instances looked up below come from these templates. A failed ASSERT here leaves
        // SetUp at once and GoogleTest skips the test body, so no test runs on a half-built GUI.
        for (const char* name : {"Audio/AudioManager", "Audio/SoundsManager", "GUI/GUI", "World/ParticleSystemManager",
                                 "Progression/ShopManager", "Progression/SubscriptionManager", "Social/InviteManager",
                                 "Social/SocialManager"}) {
            ASSERT_NE(Instantiate(std::string_view(name)), nullptr) << name;
        }
        screenstest::MakeEnglishLocalisation();
        // These two are made as bare components, not from templates, and the tests set their
        // balances, flags and reward lists directly.
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        proposals = GameObject::Create("Proposals")->AddComponent<ProposalManager>();
        popups = GUIPopupManager::InstanceIfExist();
        screens = GUIScreenManager::InstanceIfExist();
        shop = ShopManager::InstanceIfExist();
        ASSERT_NE(shop, nullptr);
        screens->loaderScreen->OnComplete();
        RunSeconds(1.0f);  // the store answers the product request
        GUIManager::InputEnable(nullptr);
    }

    void RunSeconds(float seconds) {
        // Frames run until the unscaled clock reaches the end. Stopping 0.0001 s short keeps
        // rounding in the summed frame times from costing an extra frame.
        const float end = Time::unscaledTime() + seconds;
        while (Time::unscaledTime() < end - 1e-4f) engine->RunFrames(1);
    }

    // Gives null when the popup is not active after a second, and also when the newest active
    // popup is not a T. Callers assert on the result before using it. The pointer is borrowed from
    // the popup list and carries no ownership.
    template <class T>
    T* Open(P type) {
        popups->ShowPopup(type);
        RunSeconds(1.0f);
        if (!popups->IsPopupActive(type)) return nullptr;
        return dynamic_cast<T*>(popups->ActivePopups().back().get());
    }

    bool LoadingShown() const { return screens->ScreenByType<GUIScreen>(GUIScreenType::Loading) != nullptr; }

    StatisticsManager* statistics = nullptr;
    ProposalManager* proposals = nullptr;
    GUIPopupManager* popups = nullptr;
    GUIScreenManager* screens = nullptr;
    ShopManager* shop = nullptr;
};

// [SECTION] One purchase pattern

struct Piece {
    // First half of the generated test name, so it may hold letters, digits and underscores alone
    // and must differ from the other pieces.
    const char* name;
    P popup;
    ShopItemType product;
    // Finds the buy button in the popup once it is open; the popup passed in must be of the type
    // named in the same row.
    std::function<UIItem*(GUIPopup*)> buy;
};

// The first two stop the purchase before the store is asked; the last two let it start and differ
// in the answer. CaseName indexes its table by these values, so both must keep the same order.
enum class Outcome { Offline, NoStoreData, Success, Failure };

struct PurchaseCase {
    Piece piece;
    Outcome outcome;
};

// Joins piece and outcome: the DoubleCoins piece with Success, value 2, becomes
// DoubleCoins_Success.
std::string CaseName(const ::testing::TestParamInfo<PurchaseCase>& info) {
    static const char* outcomes[] = {"Offline", "NoStoreData", "Success", "Failure"};
    return std::string(info.param.piece.name) + "_" + outcomes[static_cast<int>(info.param.outcome)];
}

class PurchasePatternTest : public StoreOffersTest, public ::testing::WithParamInterface<PurchaseCase> {};

// Follows one press of a buy button from start to answer. Whatever the outcome, the loading screen
// must be gone, input enabled and the item's listeners back to their earlier number; the offer
// itself closes only after a successful purchase.
TEST_P(PurchasePatternTest, EveryAnswerGivesTheGuiBack) {
    const PurchaseCase c = GetParam();
    ShopItem* item = shop->ShopItemByType(c.piece.product);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsDataReceived());
    // Set before the popup opens, so the check at the end can tell that a successful purchase
    // cleared it and that the other outcomes left it alone.
    statistics->SetIsFirstLaunchPopupAvailable(true);
    GUIPopup* popup = Open<GUIPopup>(c.piece.popup);
    ASSERT_NE(popup, nullptr);
    UIItem* button = c.piece.buy(popup);
    ASSERT_NE(button, nullptr);
    // Others may already listen to this item, so the test compares with this count instead of with
    // zero.
    const int listeners = item->OnItemPurchased.Count();

    // The condition changes after the popup has opened, so it is the press that meets it and not
    // the opening.
    if (c.outcome == Outcome::Offline) Application::SetInternetReachability(NetworkReachability::NotReachable);
    if (c.outcome == Outcome::NoStoreData) item->SetIsDataReceived(false);
    // Failure scripts nothing: the test relies on the desktop store answering an unscripted
    // purchase as failed.
    if (c.outcome == Outcome::Success)
        KXStoreStandIn::ScriptPurchase(item->ProductID(), KXStoreStandIn::PurchaseAnswer::Purchase);
    button->OnClick.Invoke();
    // Read before any frame runs, so the lock and the added listener must be in place when the
    // click returns. A second press could otherwise reach the store while the first is pending.
    if (c.outcome == Outcome::Success || c.outcome == Outcome::Failure) {
        EXPECT_TRUE(LoadingShown());
        EXPECT_FALSE(UIManager::InputEnabled()) << "locked until the store answers";
        EXPECT_EQ(item->OnItemPurchased.Count(), listeners + 1);
    }
    RunSeconds(1.5f);

    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(UIManager::InputEnabled());
    // A listener left behind would handle the item's next purchase a second time.
    EXPECT_EQ(item->OnItemPurchased.Count(), listeners);
    EXPECT_EQ(item->OnItemPurchaseFailed.Count(), 0);
    EXPECT_EQ(popups->IsPopupActive(P::NoInternet), c.outcome == Outcome::Offline);
    // Offline, the offer stays active along with the NoInternet popup, so the player can try
    // again.
    EXPECT_EQ(popups->IsPopupActive(c.piece.popup), c.outcome != Outcome::Success);
    // Only this product is checked for a lasting mark: the item's bought state and the stored
    // preference must agree.
    if (c.piece.product == ShopItemType::DoubleCoinsSale) {
        EXPECT_EQ(item->Bought(), c.outcome == Outcome::Success);
        EXPECT_EQ(CustomPrefs::GetBool(GamePrefs::IS_DOUBLE_COINS_BOUGHT, false), c.outcome == Outcome::Success);
    }
    if (c.piece.popup == P::FirstLaunchSubscription) {
        EXPECT_EQ(statistics->IsFirstLaunchPopupAvailable(), c.outcome != Outcome::Success);
    }
}

// The lambdas use static_cast, which checks nothing at run time. The popup type in a row must be
// one whose template carries the class that the row's lambda casts to.
const Piece kPieces[] = {
    {"DoubleCoins", P::DoubleCoins, ShopItemType::DoubleCoinsSale,
     [](GUIPopup* p) { return static_cast<DoubleCoinsPopup*>(p)->buyButton.get(); }},
    {"RenewableWeek", P::RenewableSubscription, ShopItemType::SubscriptionWeekly,
     [](GUIPopup* p) { return static_cast<RenewableSubscriptionPopup*>(p)->weekButton.get(); }},
    {"RenewableYear", P::RenewableSubscription, ShopItemType::SubscriptionYearly,
     [](GUIPopup* p) { return static_cast<RenewableSubscriptionPopup*>(p)->yearButton.get(); }},
    {"Foolish", P::FoolishSubscription, ShopItemType::SubscriptionWeekly,
     [](GUIPopup* p) { return static_cast<SubscriptionFoolishPopup*>(p)->weekButton.get(); }},
    {"FirstLaunch", P::FirstLaunchSubscription, ShopItemType::SubscriptionWeekly,
     [](GUIPopup* p) { return static_cast<SubscriptionFoolishPopup*>(p)->weekButton.get(); }},
    {"MiniBankCoins", P::MiniBankCoins, ShopItemType::CoinsSmallSale,
     [](GUIPopup* p) {
         // Takes the first slot found, so CoinsSmallSale in this row has to be the product of that
         // slot.
         auto* slot = p->GetComponentsInChildren<GUIMiniBankSlot>().front();
         return slot->buyButton.get();
     }},
};

// Crosses the pieces with the outcomes: 6 pieces times 4 outcomes give 24 tests, each holding its
// own copy of the piece.
std::vector<PurchaseCase> AllCases() {
    std::vector<PurchaseCase> all;
    for (const Piece& piece : kPieces)
        for (Outcome o : {Outcome::Offline, Outcome::NoStoreData, Outcome::Success, Outcome::Failure})
            all.push_back({piece, o});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Pieces, PurchasePatternTest, ::testing::ValuesIn(AllCases()), CaseName);

// [SECTION] Mini bank

TEST_F(StoreOffersTest, AMiniBankPackAddsItsSumThenItsProfitAndClosesOnce) {
    // Coins and gems share the slot code but report through different events, so the same steps
    // run for both.
    for (P type : {P::MiniBankCoins, P::MiniBankGems}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* bank = Open<MiniBankPopup>(type);
        ASSERT_NE(bank, nullptr);
        GUIMiniBankSlot* slot = bank->GetComponentsInChildren<GUIMiniBankSlot>().front();
        ShopItemCurrency* pack = slot->Product();
        ASSERT_NE(pack, nullptr);
        // Sum and profit differ, so the two steps can be told apart in the recorded balances.
        pack->currencySum = 1000;
        pack->currencyProfit = 200;
        std::vector<float> changes;
        const bool gems = type == P::MiniBankGems;
        // Kept in a variable because the same action has to be handed to -= below. It refers to a
        // list local to this pass while the event is static, so it must be removed before the pass
        // ends.
        auto record = Action<float, bool>([&](float v, bool) { changes.push_back(v); });
        if (gems)
            StatisticsManager::OnGemsChanged() += record;
        else
            StatisticsManager::OnCoinsChanged() += record;
        int purchased = 0;
        GUIMiniBankSlot::OnMiniBankItemPurchased() += Action<>([&] { ++purchased; });
        const float before = gems ? statistics->Gems() : statistics->Coins();
        KXStoreStandIn::ScriptPurchase(pack->ProductID(), KXStoreStandIn::PurchaseAnswer::Purchase);
        // Calls the slot's click handler directly, without going through the button.
        slot->BuyButton_OnClick();
        RunSeconds(1.5f);
        EXPECT_EQ(purchased, 1);
        // The event carries the new balance, not the amount added. Starting from 0, the entries
        // would be 1000 and then 1200: first the sum, then the 200 profit on top.
        ASSERT_EQ(changes.size(), 2u);
        EXPECT_EQ(changes[0], before + 1000.0f);
        EXPECT_EQ(changes[1], before + 1200.0f);
        EXPECT_FALSE(popups->IsPopupActive(type));
        // The counting lambda was not kept, so the whole static event is emptied before the
        // counter it refers to goes out of scope.
        GUIMiniBankSlot::OnMiniBankItemPurchased().Clear();
        if (gems)
            StatisticsManager::OnGemsChanged() -= record;
        else
            StatisticsManager::OnCoinsChanged() -= record;
    }
}

// [SECTION] Settings

TEST_F(StoreOffersTest, TheOverlaysResetPrefsClearsTheStoredSettingsWhileTheSettingsShow) {
    // Any stored key would do; its disappearance is the sign that the reset ran.
    CustomPrefs::SetInt("scratch_key", 5);
    CustomGUI::Instance();
    Input::FeedMouseButton(1, true);  // the overlay switch off the device
    engine->RunFrame();
    // Press and release each get a frame of their own, so the overlay can see the button go down
    // and come up again.
    Input::FeedMouseButton(1, false);
    engine->RunFrame();
    ASSERT_TRUE(CustomGUI::needShowDebugGui());
    // The button's corner is the middle of the screen (rows from the top).
    const auto tapReset = [this] {
        // Touch rows count from the bottom, hence 1080 - 590 = 490. The middle of the 1920 by 1080
        // screen is (960, 540), so the tap lands 50 to the right of and 50 below the button's
        // corner.
        Input::FeedTouchBegin(0, {1010, 1080 - 590});
        Input::FeedTouchEnd(0, {1010, 1080 - 590});
        engine->RunFrames(2);
    };
    tapReset();
    EXPECT_EQ(CustomPrefs::GetInt("scratch_key", 0), 5) << "no settings popup, no button";
    ASSERT_NE(Open<SettingsPopup>(P::Settings), nullptr);
    // The same tap as before, now with the popup open, so the popup is the one difference between
    // the two results.
    tapReset();
    EXPECT_EQ(CustomPrefs::GetInt("scratch_key", 0), 0);
}

TEST_F(StoreOffersTest, TheSwitchesSendTheirOffEventsWhenThePopupHides) {
    statistics->SetIsVibrationAvailable(true);
    AudioManager* audio = AudioManager::InstanceIfExist();
    ASSERT_NE(audio, nullptr);
    // Music, sounds and vibration all start switched on, so a single press turns each of them off.
    audio->EnableMusic();
    audio->EnableSounds();
    auto* settings = Open<SettingsPopup>(P::Settings);
    ASSERT_NE(settings, nullptr);
    EXPECT_NE(settings->musicLabels[0]->Text().find("Music on"), std::string::npos) << settings->musicLabels[0]->Text();
    Debug::SetDebugBuild(false);  // analytics only leave release builds
    // Earlier events stay in the record; this count marks where the ones from this test begin.
    const std::size_t before = Analytics::RecordedEvents().size();
    settings->musicButtons[0]->OnClick.Invoke();
    EXPECT_NE(settings->musicLabels[0]->Text().find("Music off"), std::string::npos);
    settings->musicButtons[0]->OnClick.Invoke();  // back on: no event
    settings->soundsButtons[0]->OnClick.Invoke();
    settings->vibrationButtons[0]->OnClick.Invoke();
    EXPECT_FALSE(statistics->IsVibrationAvailable());
    // The presses change the settings at once but send nothing yet.
    EXPECT_EQ(Analytics::RecordedEvents().size(), before);
    // Hiding compares the final state with what should be reported: music went off and on again
    // and yields no event, while sounds and vibration ended off and yield one each, in that order.
    settings->Hide();
    std::vector<std::string> names;
    const auto all = Analytics::RecordedEvents();
    for (std::size_t i = before; i < all.size(); ++i) names.push_back(all[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"sound_off", "taptick_off"}));
}

TEST_F(StoreOffersTest, ARestoreOpensItsResultOnlyWhenItSucceeds) {
    // The case without purchases comes first because ScriptOwned is not undone between the passes.
    for (bool owned : {false, true}) {
        SCOPED_TRACE(owned);
        if (owned) KXStoreStandIn::ScriptOwned(shop->ShopItemByType(ShopItemType::NoAds)->ProductID());
        auto* settings = Open<SettingsPopup>(P::Settings);
        ASSERT_NE(settings, nullptr);
        settings->restoreButtons[0]->OnClick.Invoke();
        EXPECT_TRUE(LoadingShown());
        RunSeconds(1.5f);
        EXPECT_FALSE(LoadingShown());
        EXPECT_TRUE(UIManager::InputEnabled());
        // Exactly one of the two popups follows: the result when the store finds an owned product,
        // the error message when it finds none.
        EXPECT_EQ(popups->IsPopupActive(P::RestorePurchases), owned);
        EXPECT_EQ(popups->IsPopupActive(P::ErrorMessage), !owned);
        // Closes the answer and then the settings, looking again after each second until none of
        // that type is active, so the second pass does not start with popups from the first.
        for (P type : {P::RestorePurchases, P::ErrorMessage, P::Settings}) {
            while (popups->IsPopupActive(type)) {
                for (const auto& p : popups->ActivePopups())
                    if (p && p->PopupType() == type) p->Hide();
                RunSeconds(1.0f);
            }
        }
    }
}

TEST_F(StoreOffersTest, TheUserIdPageShowsTheCurrentLogin) {
    auto* settings = Open<SettingsPopup>(P::Settings);
    ASSERT_NE(settings, nullptr);
    settings->uidButton->OnClick.Invoke();
    EXPECT_FALSE(settings->gdprLayouter->activeSelf());
    EXPECT_EQ(settings->uidTxt->text(), "");
    // Set while the page is already open. The text must change on the next press, which shows that
    // the id is read at each opening and not kept from the first.
    QuelbySDKInit::Instance()->Open_id = "player-7";
    settings->HideUIDObj();
    EXPECT_TRUE(settings->gdprLayouter->activeSelf());
    settings->uidButton->OnClick.Invoke();
    EXPECT_EQ(settings->uidTxt->text(), "player-7");
}

// [SECTION] Social

TEST_F(StoreOffersTest, ACompletedInviteClosesThePopupAndACancelledOneDoesNot) {
    // One row for the invite page; its 10 is both the number on the label and the gems paid at the
    // end.
    proposals->socialRewardsInfoList = {{P::Invite, 10}};
    auto* invite = Open<InvitePopup>(P::Invite);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->rewardTextMesh->Text(), "+ 10");
    invite->sendButton->OnClick.Invoke();
    // Reports the share as cancelled. The popup has to stay open so that the player can send
    // again.
    KXSharingManager::ShareServiceDismiss("mail");
    RunSeconds(1.0f);
    EXPECT_TRUE(popups->IsPopupActive(P::Invite));
    invite->sendButton->OnClick.Invoke();
    KXSharingManager::ShareServiceComplete("mail");
    RunSeconds(1.0f);
    EXPECT_FALSE(popups->IsPopupActive(P::Invite));
    // Exactly 10, so the completed share paid once and the cancelled one paid nothing.
    EXPECT_EQ(statistics->Gems(), 10.0f);
}

TEST_F(StoreOffersTest, ASocialPageWithoutRewardShowsNothingToWin) {
    // With no row for the invite page, the label falls back to zero and the popup still opens.
    proposals->socialRewardsInfoList = {};
    auto* invite = Open<InvitePopup>(P::Invite);
    ASSERT_NE(invite, nullptr);
    EXPECT_EQ(invite->rewardTextMesh->Text(), "+ 0");
}

}  // namespace

namespace {

// The second confirmation quits only on its own request's success.
TEST_F(StoreOffersTest, TheOfferWallAdviceLetsGoLateAndItsRewardPaysNothing) {
    // Taken before the popup opens. Both stamps are first checked to be older than this moment, so
    // a later value at or after it proves that the step in between wrote the stamp.
    const DateTime opened = DateTime::Now();
    ASSERT_LT(statistics->LastOfferwallProposal(), opened);
    auto* advice = Open<OfferwallAdvicePopup>(P::OfferwallAdvice);
    ASSERT_NE(advice, nullptr);
    EXPECT_GE(statistics->LastOfferwallProposal(), opened) << "stamped as it showed";
    // Runs the full delay on top of the second Open has already spent, so the close button is due
    // by now.
    RunSeconds(advice->closeButtonAppearDelay);
    EXPECT_TRUE(advice->closeButtonTransform->gameObject()->activeSelf());
    ASSERT_LT(statistics->LastOfferwallEnter(), opened);
    advice->freeButton->OnClick.Invoke();
    EXPECT_GE(statistics->LastOfferwallEnter(), opened);
    // The same button is pressed again without a network and must answer with the NoInternet
    // popup.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    advice->freeButton->OnClick.Invoke();
    RunSeconds(1.0f);
    EXPECT_TRUE(popups->IsPopupActive(P::NoInternet));
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    advice->Hide();
    for (const auto& open : popups->ActivePopups()) open->Hide();
    RunSeconds(1.0f);

    statistics->SetOfferwallRewardGemsCount(40);
    // A balance other than zero, so that paying the 40 would show as 45 and resetting it as 0.
    statistics->SetGems(5.0f);
    auto* reward = Open<OfferwallRewardPopup>(P::OfferwallReward);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->gemsLabel->Text(), "+40");
    EXPECT_FALSE(reward->closeButtonParentTransform->gameObject()->activeSelf());
    reward->claimButton->OnClick.Invoke();
    RunSeconds(1.0f);
    EXPECT_FLOAT_EQ(statistics->Gems(), 5.0f);
    EXPECT_TRUE(popups->IsPopupActive(P::OfferwallReward)) << "online it cannot close";
    EXPECT_FALSE(reward->closeButtonParentTransform->gameObject()->activeSelf());
    // Claiming without a network reveals the close button, which gives the player a way out; the
    // balance still stays at 5.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    reward->claimButton->OnClick.Invoke();
    EXPECT_TRUE(reward->closeButtonParentTransform->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(statistics->Gems(), 5.0f);
}

TEST_F(StoreOffersTest, AccountDeletionQuitsOnlyWhenThePublisherAgrees) {
    auto* settings = Open<SettingsPopup>(P::Settings);
    ASSERT_NE(settings, nullptr);
    settings->accountCancelButton->OnClick.Invoke();
    RunSeconds(1.0f);
    // The newest popup is last in the list. The cast doubles as the check that the settings button
    // led to the first confirmation, and the next one that its OK led to the second.
    auto* first = dynamic_cast<FirstCheckAccountCancelPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(first, nullptr);
    first->btnOk->OnClick.Invoke();
    RunSeconds(1.0f);
    auto* second = dynamic_cast<SecondCheckAccountCancelPopup*>(popups->ActivePopups().back().get());
    ASSERT_NE(second, nullptr);
    QuelbySDKUtil* publisher = QuelbySDKUtil::Instance();
    publisher->QuelbyCancelAccountData.CancelAccountDataCallback(R"({"code":0})");  // nobody asked: nothing
    EXPECT_FALSE(engine->quitRequested());

    second->btnOk->OnClick.Invoke();
    // A code other than 0 refuses: the game keeps running and the confirmation stays open.
    publisher->QuelbyCancelAccountData.CancelAccountDataCallback(R"({"code":1})");
    RunSeconds(0.5f);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_TRUE(popups->IsPopupActive(P::SecondCheckAccountCancel));

    // A new press makes a new request, since an answer counts only while one is pending. Code 0
    // then asks the engine to quit inside the callback, so no frames need to run before the check.
    second->btnOk->OnClick.Invoke();
    publisher->QuelbyCancelAccountData.CancelAccountDataCallback(R"({"code":0})");
    EXPECT_TRUE(engine->quitRequested());
}

// The menu's no-ads button buys its product like any store piece: offline
// it says so, without store data it gives up, and every answer of the store
// gives the GUI back; only a purchase leaves the product bought.
TEST_F(StoreOffersTest, TheMenusNoAdsButtonBuysThroughTheStore) {
    screens->ShowScreen(GUIScreenType::Menu);
    RunSeconds(1.0f);
    auto* menu = screens->ScreenByType<MenuScreen>(GUIScreenType::Menu);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->noAdsButton, nullptr);
    ShopItem* item = shop->ShopItemByType(ShopItemType::NoAds);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsDataReceived());
    // Success comes last because the purchase stays on the item and would make Bought() true for
    // the cases after it. The starts flag tells whether the press gets as far as the store.
    const struct {
        Outcome outcome;
        bool starts;
    } cases[] = {
        {Outcome::Offline, false}, {Outcome::NoStoreData, false}, {Outcome::Failure, true}, {Outcome::Success, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Network and data flag are set again in each pass, so what an earlier case switched off
        // does not carry over.
        Application::SetInternetReachability(c.outcome == Outcome::Offline
                                                 ? NetworkReachability::NotReachable
                                                 : NetworkReachability::ReachableViaLocalAreaNetwork);
        item->SetIsDataReceived(c.outcome != Outcome::NoStoreData);
        if (c.outcome == Outcome::Success)
            KXStoreStandIn::ScriptPurchase(item->ProductID(), KXStoreStandIn::PurchaseAnswer::Purchase);
        menu->noAdsButton->OnClick.Invoke();
        EXPECT_EQ(menu->IsNoAdsPurchaseRunning(), c.starts);
        EXPECT_EQ(LoadingShown(), c.starts);
        if (c.starts) {
            EXPECT_FALSE(UIManager::InputEnabled()) << "locked until the store answers";
        }
        RunSeconds(1.5f);
        EXPECT_FALSE(menu->IsNoAdsPurchaseRunning());
        EXPECT_FALSE(LoadingShown());
        EXPECT_TRUE(UIManager::InputEnabled());
        EXPECT_EQ(popups->IsPopupActive(P::NoInternet), c.outcome == Outcome::Offline);
        EXPECT_EQ(item->Bought(), c.outcome == Outcome::Success);
        // Inactive after all four outcomes, not just after a purchase.
        EXPECT_FALSE(menu->noAdsLayouter->activeSelf());
        // Left open, the popup from the offline case would still be active in the next pass, which
        // expects none.
        if (popups->IsPopupActive(P::NoInternet)) {
            popups->ActivePopups().back()->Hide();
            RunSeconds(1.0f);
        }
    }
    // Bought, the button asks the store nothing more.
    menu->noAdsButton->OnClick.Invoke();
    // The last pass left the network up and the product data present, so neither of those can be
    // what stops this press.
    EXPECT_FALSE(menu->IsNoAdsPurchaseRunning());
}

}  // namespace
