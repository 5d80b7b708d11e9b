/*
 * Drives the two sample store screens by simulated taps and checks what reaches the Java bridge,
 * the log and the label. Each test opens a screen from its template, presses buttons by name, and
 * then either lets the scripted store answer over the following frames or feeds the answer
 * straight into KXStoreManager. The screens share the one StoreManager instance, which outlives
 * any single screen. Frames must be run between a tap and its checks, because taps are only queued
 * input.
 */
#include <string>
#include <vector>

#include "monetization/KXStoreManager.h"
#include "monetization/inapp/StoreManager.h"
#include "monetization/inapp/demo/DemoController.h"
#include "platform/android/JavaCallLog.h"
#include "platform/android/KXStoreStandIn.h"
#include "platform/android/KXToolset.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/resources/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"

using namespace Modules::General::InAppPurchase;
using engine::android::JavaCallLog;
using engine::android::KXToolset;

namespace {

constexpr const char* kVariant1 = "InAppPurchase/StoreDemoVariant1";
constexpr const char* kVariant2 = "InAppPurchase/StoreDemoVariant2";

// The sample screens from the game's templates, pressed by pointer.
class StoreDemoTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Screen::SetResolution(1920, 1080);
    }
    // Uses EXPECT because the ASSERT macros need a void function; a missing template is reported
    // and then still used by the caller. One frame runs before returning, so the screen is ready
    // for taps.
    engine::GameObject* Open(const char* name) {
        engine::GameObject* root = engine::Instantiate(name);
        EXPECT_NE(root, nullptr) << name;
        // No attribution module is part of the game.
        EXPECT_TRUE(log->Contains(engine::LogType::Warning, "Failed to resolve class Modules.AppsFlyer."));
        engine->RunFrame();
        return root;
    }
    // Gives the tap two frames to be handled. Use Tap directly when several presses must fall in
    // the same frame.
    void Press(engine::GameObject* root, const std::string& button) {
        Tap(root, button, 0);
        engine->RunFrames(2);
    }
    // Aims at the middle of the button's screen rectangle and runs no frame itself. Each
    // simultaneous press needs its own finger number.
    void Tap(engine::GameObject* root, const std::string& button, int finger) {
        engine::Transform* t = root->transform()->Find("Buttons/" + button);
        ASSERT_NE(t, nullptr) << button;
        engine::Rect r = t->gameObject()->GetComponent<engine::UI::RectTransform>()->screenRect();
        engine::Input::FeedTap(finger, {r.x + r.width / 2, r.y + r.height / 2});
    }
    static std::string Label(engine::GameObject* root) {
        return root->transform()->Find("Label")->gameObject()->GetComponent<engine::UI::Text>()->text();
    }
    static std::vector<engine::android::JavaCall> Calls(const char* method) {
        return JavaCallLog::CallsOf(KXToolset::StoreClass, method);
    }
    // Builds the expected id through the same selection the store items use, with the first id
    // left empty because these tests look at the Android one.
    static std::string ProductId(const char* android) { return StoreItem::SelectProductId("", android); }
};

TEST_F(StoreDemoTest, SixAnswersInOneFrameRefreshTheLabelOnceOnTheNextFrame) {
    engine::GameObject* root = Open(kVariant1);
    auto* controller = root->GetComponent<Demo::Variant1::DemoController>();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(StoreManager::Instance().GetStoreItems().size(), 6u);
    // A full literal id, so the prefix is really checked here. The other expectations go through
    // ProductId and would follow a wrong prefix unnoticed.
    EXPECT_EQ(StoreManager::Instance().GetStoreItem("noAds")->ProductId(), "com.polarbat.penguinlaunch.iap.ABCDEF3");

    for (const char* id : {"ABCDEF1", "ABCDEF2", "ABCDEF3", "ABCDEF4", "ABCDEF5", "ABCDEF6"})
        KXStoreManager::ReceiveProduct(ProductId(id).c_str(), true);
    // The answers have been logged by now, but the label waits: six answers have asked for a
    // refresh and none has run before the next frame.
    EXPECT_EQ(controller->RefreshCount(), 0);
    EXPECT_EQ(Label(root), "");
    EXPECT_TRUE(log->Contains(engine::LogType::Log, "OnItemDataReceived: Identifier = coinsPack1; ProductId = " +
                                                        ProductId("ABCDEF1") + "; Price = ."));
    // Three frames leave room for surplus refreshes to show up; the count must still be 1.
    engine->RunFrames(3);
    EXPECT_EQ(controller->RefreshCount(), 1);
    const std::string label = Label(root);
    // The label holds one line per item, so cutting at the first line break leaves the first
    // item's line. The price is empty because the answers carried just an id and a flag.
    EXPECT_EQ(label.substr(0, label.find('\n')),
              "Identifier = coinsPack1; ProductId = " + ProductId("ABCDEF1") + "; Type = Consumable; Price = ; ");
    EXPECT_NE(label.find("Identifier = annualSubscription; ProductId = " + ProductId("ABCDEF6") +
                         "; Type = Subscription; Price = ; "),
              std::string::npos);
}

TEST_F(StoreDemoTest, AScreenHiddenWhileARefreshWaitsRefreshesAgainLater) {
    engine::GameObject* root = Open(kVariant1);
    auto* controller = root->GetComponent<Demo::Variant1::DemoController>();
    KXStoreManager::ReceiveProduct(ProductId("ABCDEF1").c_str(), true);
    // Hiding the screen drops the waiting refresh, and showing it again does not bring it back, so
    // the count stays 0.
    root->SetActive(false);
    engine->RunFrames(2);
    root->SetActive(true);
    EXPECT_EQ(controller->RefreshCount(), 0);
    // A new answer must be able to schedule a refresh again. If the dropped one still counted as
    // waiting, the count would stay at 0.
    KXStoreManager::ReceiveProduct(ProductId("ABCDEF2").c_str(), true);
    engine->RunFrames(2);
    EXPECT_EQ(controller->RefreshCount(), 1);
}

TEST_F(StoreDemoTest, ButtonsDriveTheManagerAndAPurchaseDuringARestoreIsRefused) {
    // Scripted before the screen opens, so that the later restore has one owned product, noAds, to
    // report.
    engine::android::KXStoreStandIn::ScriptOwned(ProductId("ABCDEF3"));
    engine::GameObject* root = Open(kVariant1);
    // Opening the screen may already have sent requests, so the press is measured as a difference
    // from this count.
    const auto requestsAtStart = Calls("KXStoreManagerRequestProducts").size();
    Press(root, "RequestAllItemsData");
    EXPECT_EQ(Calls("KXStoreManagerRequestProducts").size(), requestsAtStart + 1);

    // Two fingers in one frame: the store answers the restore only from the
    // next frame, so the purchase meets it running.
    Tap(root, "RestorePurchases", 0);
    Tap(root, "PurchaseCoinsPack1", 1);
    engine->RunFrames(2);
    // The restore reached the store while the purchase was turned away before the Java side saw
    // it. Its refusal still reaches the screen as an ordinary completed result with InvalidState.
    ASSERT_EQ(Calls("KXStoreManagerRestorePurchases").size(), 1u);
    EXPECT_TRUE(Calls("KXStoreManagerPurchaseProduct").empty());
    EXPECT_TRUE(log->Contains(engine::LogType::Log,
                              "OnPurchaseItemComplete: IsSucceed = False; ResultCode = InvalidState; "
                              "Identifier = coinsPack1; ProductId = " +
                                  ProductId("ABCDEF1") + "; Price = ;"));

    // These further frames bring the store's answer. The list names noAds alone; the refused
    // coinsPack1 leaves no trace in it.
    engine->RunFrames(2);
    EXPECT_TRUE(log->Contains(engine::LogType::Log,
                              "OnRestorePurchasesComplete: IsSucceed = True; ResultCode = Ok; \n"
                              "StoreItems:\n    Identifier = noAds; ProductId = " +
                                  ProductId("ABCDEF3") + "; Price = ;"));

    // With the restore finished, a purchase is accepted again, and the single recorded call
    // belongs to this press.
    Press(root, "PurchaseWeeklySubscription");
    auto purchases = Calls("KXStoreManagerPurchaseProduct");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(std::get<std::string>(purchases[0].args[0]), ProductId("ABCDEF4"));
}

TEST_F(StoreDemoTest, ASecondScreenMeetsTheInitialisedManagerAndStillBuys) {
    engine::GameObject* first = Open(kVariant1);
    engine::Object::Destroy(first);
    // Lets a frame pass so that the first screen is gone before the second one opens.
    engine->RunFrame();

    engine::GameObject* second = Open(kVariant2);
    // The second screen finds the manager already set up. It logs this as a warning and keeps
    // working with the existing catalogue, instead of failing while it opens.
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "StoreManager is already initialized."));
    ASSERT_NE(second->GetComponent<Demo::Variant2::DemoController>(), nullptr);
    Press(second, "PurchaseCoinsPack2");
    auto purchases = Calls("KXStoreManagerPurchaseProduct");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(std::get<std::string>(purchases[0].args[0]), ProductId("ABCDEF2"));
    // The record keeps a raw pointer into a temporary string. That string lives until the end of
    // this full expression, so the record has to be built inside the call and not stored first.
    KXStoreManager::PurchaseSuccessful(KXPurchaseCallbackInfo{ProductId("ABCDEF2").c_str(), "", "t",
                                                              static_cast<int>(KXTransactionState::Purchased), 0});
    EXPECT_TRUE(log->Contains(engine::LogType::Log,
                              "OnPurchaseItemComplete: IsSucceed = True; ResultCode = Ok; "
                              "Identifier = coinsPack2;"));
}

TEST_F(StoreDemoTest, TheTypedCatalogueBuysThroughItsItems) {
    engine::GameObject* root = Open(kVariant2);
    auto& store = Demo::Variant2::MyProjectStore::Instance();
    // Compares pointers: the typed catalogue and the manager must hold the very same item, or a
    // purchase through one would not be seen on the other.
    EXPECT_EQ(StoreManager::Instance().GetStoreItem<Demo::Variant2::CustomStoreItem>("noAds"), store.NoAds());
    Press(root, "PurchaseNoAds");
    auto purchases = Calls("KXStoreManagerPurchaseProduct");
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(std::get<std::string>(purchases[0].args[0]), ProductId("ABCDEF3"));
    KXStoreManager::PurchaseSuccessful(KXPurchaseCallbackInfo{ProductId("ABCDEF3").c_str(), "", "t",
                                                              static_cast<int>(KXTransactionState::Purchased), 0});
    EXPECT_TRUE(log->Contains(engine::LogType::Log,
                              "OnPurchaseItemComplete: IsSucceed = True; ResultCode = Ok; "
                              "Identifier = noAds;"));
}

}  // namespace
