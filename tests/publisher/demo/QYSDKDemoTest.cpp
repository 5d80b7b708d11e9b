/*
 * Builds the sample panel from its template, taps its buttons through the input system and checks
 * the SDK calls and callbacks that result. Adverts are made ready by Ready and then moved through
 * show and close by Status. The logics are singletons apart from the panel, so they live on when
 * it is destroyed and may still hold a callback it gave them.
 */
#include <gtest/gtest.h>

#include "../PublisherTestSupport.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/resources/Template.h"
#include "platform/ui/RectTransform.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/ad/QuelbyADPosition.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/demo/QYSDKDemo.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYJsonNode.h"

namespace publishertest {
namespace {

// The sample panel from the game's template, pressed by pointer; the SDK's
// advert answers are played by the test.
class QYSDKDemoTest : public PublisherTest {
protected:
    void SetUp() override {
        PublisherTest::SetUp();
        engine::android::EngineCallStandInSettings s;
        s.fetchDelay = s.showDelay = s.closeDelay = 1e6f;
        engine::android::EngineCallStandIn::SetSettings(s);
        // Set before the panel exists, so its layout and the tap points taken from it use the same
        // screen size.
        engine::Screen::SetResolution(1920, 1080);
        panelObject = engine::Instantiate("QYSDKDemo");
        ASSERT_NE(panelObject, nullptr);
        panel = panelObject->GetComponent<QYSDKDemo>();
        // One frame lets the panel run its start-up, after which FirstInit is already false.
        engine->RunFrame();
    }
    // Taps the centre of the named button's screen rectangle, so the press takes the same way
    // through the interface as a finger would. The two frames let the input be handled before the
    // caller checks anything. A missing button ends only this helper; the test goes on with the
    // failure recorded.
    void Press(const std::string& button) {
        engine::Transform* t = panelObject->transform()->Find("Buttons/" + button);
        ASSERT_NE(t, nullptr) << button;
        engine::Rect r = t->gameObject()->GetComponent<engine::UI::RectTransform>()->screenRect();
        engine::Input::FeedTap(0, {r.x + r.width / 2, r.y + r.height / 2});
        engine->RunFrames(2);
    }
    // Leaves the logic with one fetched advert that can be shown at once. Any earlier wait is
    // ruled out by an interval of 0 and a start time of -1000 s, which matters for the
    // interstitial, whose readiness also depends on its interval.
    template <class L>
    static L* Ready(const char* id) {
        L* logic = QuelbyMoveBehaviourSingleton<L>::Instance();
        auto p = std::make_shared<QuelbyADPosition>(0, 0, -1000.0f);
        p->AsJson(*QYJsonNode::Parse(R"({"ad_type":"1","channel_ad":"c","sub_type":"1"})"));
        p->SetAdAdPositionId(id);
        p->SetPriorityAndInterval(0, 1);
        logic->AddADPosition(p);
        logic->SortADPositionPriority();
        // The fetch has to be out before the success is played: an answer counts for the logic
        // only when it is about the position being fetched.
        logic->FetchAd();
        Status(logic, std::string(R"({"ad_status":"adFetchSuccess","ad_position_id":")") + id + "\"}");
        return logic;
    }
    template <class L>
    static void Status(L* logic, const std::string& json) {
        logic->OnAdCallBack(*QYJsonNode::Parse(json));
    }

    engine::GameObject* panelObject = nullptr;
    QYSDKDemo* panel = nullptr;
};

TEST_F(QYSDKDemoTest, TheButtonsAreBoundOnceAcrossActivations) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->FirstInit);
    // Switching the panel off and on runs its activation again. If that bound the handlers a
    // second time, one press would send two payments.
    panelObject->SetActive(false);
    panelObject->SetActive(true);
    Press("PayButton");
    auto pays = Calls("toPay");
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(std::get<std::string>(pays[0].args.at(0)), "112");
    EXPECT_EQ(std::get<int>(pays[0].args.at(3)), 1);
}

TEST_F(QYSDKDemoTest, AdvertButtonsDoNothingWhileNoAdvertIsReady) {
    Press("NativeButton");
    Press("RewardButton");
    EXPECT_TRUE(Calls("showInterAd").empty());
    EXPECT_TRUE(Calls("showRewardAd").empty());
    // A press without a ready advert must not leave a result callback behind, or a later advert
    // started elsewhere would report to this panel.
    EXPECT_FALSE(QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance()->OnAdFinshResult);
}

TEST_F(QYSDKDemoTest, AnInterstitialShownFromThePanelLeavesNoCallbackWhenItCloses) {
    auto* logic = Ready<QuelbyADInterstitialLogic>("i");
    ASSERT_TRUE(logic->IsADReady());
    Press("NativeButton");
    EXPECT_EQ(Calls("showInterAd").size(), 1u);
    // The panel sets its callback when it shows the advert, and the close both runs and removes
    // it.
    EXPECT_TRUE(logic->OnAdFinshResult);
    Status(logic, R"({"ad_status":"adShowSuccess","ad_position_id":"i"})");
    Status(logic, R"({"ad_status":"adClose","ad_position_id":"i"})");
    EXPECT_FALSE(logic->OnAdFinshResult);
}

TEST_F(QYSDKDemoTest, ARewardAnswerAfterThePanelIsGoneDoesNothing) {
    auto* logic = Ready<QuelbyADRewardLogic>("r");
    Press("RewardButton");
    EXPECT_EQ(Calls("showRewardAd").size(), 1u);
    engine::Object::Destroy(panelObject);
    // Destroy takes effect with the frame, so one must run before the panel is really gone.
    engine->RunFrame();
    Status(logic, R"({"ad_status":"adShowSuccess","ad_position_id":"r"})");
    // The close says complete, the case in which the panel would act on a reward. Its callback
    // must cope with the panel being gone, while the logic still ends the show.
    Status(logic, R"({"ad_status":"adClose","ad_position_id":"r","is_complete":"true"})");
    EXPECT_FALSE(logic->ADShow) << "the close was taken";
}

TEST_F(QYSDKDemoTest, TheBannerAndTheTrackerButtons) {
    auto* banner = QuelbyMoveBehaviourSingleton<QuelbyADBannerLogic>::Instance();
    // Starts from the other location, so that the change to MiddleUP can only come from the
    // button.
    banner->SetBannerLocation(QYBannerLocationEnum::MiddleDown);
    Press("BannerShowButton");
    EXPECT_EQ(banner->QYBannerLocation, QYBannerLocationEnum::MiddleUP);
    Press("EventButton");
    auto events = Calls("customizeEvent");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<int>(events[0].args.at(0)), 1);
    const std::string data = std::get<std::string>(events[0].args.at(1));
    // Fields are searched for one by one, so their order is free, but the text must be compact,
    // with no space after the colon. The numbers for p3 and p4 travel as strings.
    for (const char* field : {R"("gid":"groupId")", R"("eid":"eventId")", R"("p1":"p1")", R"("p2":"p2")", R"("p3":"3")",
                              R"("p4":"4")", R"("p5":"p5")"}) {
        EXPECT_NE(data.find(field), std::string::npos) << field << " in " << data;
    }
}

}  // namespace
}  // namespace publishertest
