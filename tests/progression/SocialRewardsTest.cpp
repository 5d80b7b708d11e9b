/*
 * Checks the gem rewards for invites, follows and social pages, the rating prompt, and the rule
 * for which links may leave the game. A request leaves something pending, and the reward comes
 * later: a share service callback settles an invite, while regained application focus settles a
 * follow or a page visit. The amounts come from the list in ProposalManager and the gems end up in
 * StatisticsManager, so SetUp creates both. Opened addresses are caught in a list instead of
 * reaching a browser.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "monetization/KXSharingManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/InviteManager.h"
#include "progression/ProposalManager.h"
#include "progression/RateMeManager.h"
#include "progression/SocialManager.h"
#include "progression/StatisticsManager.h"
#include "progression/SubscribeManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class SocialRewardsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        statistics = GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        proposals = GameObject::Create("Proposals")->AddComponent<ProposalManager>();
        // The amounts all differ, so a reward paid for the wrong popup shows up in the balance.
        // Comment is worth 0 and RateUs has no entry, which gives the page test both ways of
        // paying nothing.
        proposals->socialRewardsInfoList = {{GUIPopupType::Invite, 10},
                                            {GUIPopupType::Subscribe, 20},
                                            {GUIPopupType::Like, 30},
                                            {GUIPopupType::Comment, 0}};
        // Replaces the opener for the whole test, so an address lands in opened and nothing is
        // launched.
        Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    }

    float Gems() const { return statistics->Gems(); }

    StatisticsManager* statistics = nullptr;
    ProposalManager* proposals = nullptr;
    std::vector<std::string> opened;
};

TEST_F(SocialRewardsTest, OnlyTheLastInviteBeforeAnAnswerCompletes) {
    auto* invites = GameObject::Create("Invites")->AddComponent<InviteManager>();
    int rewards = 0;
    InviteManager::OnRewardReceived() += Action<>([&] {
        ++rewards;
        // Listeners hear of the reward before it is paid, so they still read the old balance.
        // Comparing with 0 works because this test pays a single reward.
        EXPECT_EQ(Gems(), 0.0f) << "raised before the gems are added";
    });
    std::vector<std::string> answers;
    invites->InviteForReward([&](bool ok) { answers.push_back(std::string("first ") + (ok ? "yes" : "no")); });
    // The second request replaces the first one's callback. The first caller gets neither yes nor
    // no.
    invites->InviteForReward([&](bool ok) { answers.push_back(std::string("second ") + (ok ? "yes" : "no")); });
    KXSharingManager::ShareServiceComplete("mail");
    EXPECT_EQ(answers, std::vector<std::string>{"second yes"});
    // Two requests were made, but the count follows completed shares, so it is 1 and 10 gems are
    // paid.
    EXPECT_EQ(invites->InvitesCount(), 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Gems(), 10.0f);

    // Nothing pending: a late answer changes nothing.
    KXSharingManager::ShareServiceComplete("mail");
    EXPECT_EQ(answers.size(), 1u);

    invites->InviteForReward([&](bool ok) { answers.push_back(std::string("third ") + (ok ? "yes" : "no")); });
    // A dismissal answers the caller with no and uses up the request, leaving the invite count and
    // the gems as they were.
    KXSharingManager::ShareServiceDismiss("mail");
    EXPECT_EQ(answers.back(), "third no");
    EXPECT_EQ(invites->InvitesCount(), 1);
    EXPECT_EQ(Gems(), 10.0f);
}

TEST_F(SocialRewardsTest, EachFollowLinkOpensOnceThenNone) {
    auto* follows = GameObject::Create("Follows")->AddComponent<SubscribeManager>();
    // Links that may not leave the game are passed over, not stood behind.
    follows->subscribeLinksInfos = {{InstagramLinkType::None, "javascript:x"},
                                    {InstagramLinkType::None, "https://a.b/one"},
                                    {InstagramLinkType::None, "https:///x"},
                                    {InstagramLinkType::None, "https://a.b/two"}};
    EXPECT_TRUE(follows->IsSubscribeAvailable());
    // Handing out a link also marks it as followed, so reading it is not free of effects: the next
    // call moves on to the next link.
    EXPECT_EQ(follows->GetSubscribe(), "https://a.b/one");
    // The stored key is the prefix with the whole address joined straight to it, so a changed
    // address counts as a new link.
    EXPECT_TRUE(CustomPrefs::GetBool("is_subscribed_link_prefixhttps://a.b/one", false));
    EXPECT_EQ(follows->GetSubscribe(), "https://a.b/two");
    // With nothing left to hand out the answer is an empty string and an error is logged. The two
    // links that may not be opened do not keep the offer alive.
    EXPECT_EQ(follows->GetSubscribe(), "");
    EXPECT_TRUE(log->Contains(LogType::Error, "URL to subscribe is null!"));
    EXPECT_FALSE(follows->IsSubscribeAvailable());
}

TEST_F(SocialRewardsTest, ComingBackTwiceAfterOneFollowPaysOnce) {
    auto* follows = GameObject::Create("Follows")->AddComponent<SubscribeManager>();
    follows->subscribeLinksInfos = {{InstagramLinkType::None, "https://a.b/one"}};
    int rewards = 0;
    SubscribeManager::OnRewardReceived() += Action<>([&] { ++rewards; });
    // Focus alone must not pay. GetSubscribe is what makes a reward pending.
    engine->SendApplicationFocus(true);  // nothing pending yet
    follows->GetSubscribe();
    engine->SendApplicationFocus(false);
    engine->SendApplicationFocus(true);
    // Losing focus pays nothing, the first return pays the 20 gems and uses up the pending follow,
    // and this second return finds none.
    engine->SendApplicationFocus(true);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(Gems(), 20.0f);
}

TEST_F(SocialRewardsTest, EmptyFollowLinksAreRefusedWithTheirErrors) {
    auto* follows = GameObject::Create("Follows")->AddComponent<SubscribeManager>();
    // The setter and the getter each refuse an empty link with an error of their own, and the
    // getter answers false.
    follows->SetSubscribedOnLink("");
    EXPECT_FALSE(follows->IsSubscribedOnLink(""));
    EXPECT_TRUE(log->Contains(LogType::Error, "Subscribe link is NULL on setting!"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Subscribe link is NULL on getting!"));
}

// A page worth 0 or without an entry raises the event and pays nothing.
TEST_F(SocialRewardsTest, SocialPageRewardsComeOnTheReturn) {
    auto* social = GameObject::Create("Social")->AddComponent<SocialManager>();
    // Without a page address nothing is opened and no popup type is kept, so a later return to the
    // game has no reward to give.
    social->GetSocialRewardFromPopupType(GUIPopupType::Like);
    EXPECT_TRUE(opened.empty()) << "no page configured";
    EXPECT_EQ(social->CurrentRewardPopupType(), GUIPopupType::None);

    social->socialUrlLink = "https://a.b/page";
    int rewards = 0;
    SocialManager::OnRewardReceived() += Action<>([&] { ++rewards; });
    const struct {
        GUIPopupType type;
        float gems;
    } cases[] = {{GUIPopupType::Like, 30.0f}, {GUIPopupType::Comment, 0.0f}, {GUIPopupType::RateUs, 0.0f}};
    int expectedRewards = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The balance carries over from row to row, so only the difference is compared: after Like
        // it stands at 30, and Comment must leave it there.
        const float before = Gems();
        social->GetSocialRewardFromPopupType(c.type);
        EXPECT_EQ(opened.back(), "https://a.b/page");
        engine->SendApplicationFocus(true);
        // The repeated focus checks that the first return cleared the pending type. Otherwise the
        // event would be raised twice and Like would pay 60.
        engine->SendApplicationFocus(true);
        EXPECT_EQ(rewards, ++expectedRewards);
        EXPECT_EQ(Gems() - before, c.gems);
    }
    // A type without an entry in the list is worth 0.
    EXPECT_EQ(ProposalManager::SocialRewardGems(GUIPopupType::RateUs), 0);
}

TEST_F(SocialRewardsTest, RatingOpensTheStorePageOnceAndEveryVersionMayAskAgain) {
    auto* rate = GameObject::Create("Rate")->AddComponent<RateMeManager>();
    rate->RATE_ME_ADDRESS = "https://a.b/store";
    EXPECT_TRUE(rate->IsRateMeAvailable());
    int called = 0;
    rate->RateAppAction([&] { ++called; }, false);
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.b/store"});
    EXPECT_EQ(called, 1);
    // Asking once is enough to stop further prompts, whether or not the player really rated.
    EXPECT_FALSE(rate->IsRateMeAvailable());
    // The callback may be null, and with true as second argument the page address is not used.
    rate->RateAppAction(nullptr, true);
    EXPECT_EQ(opened.size(), 1u) << "the native popup opens no page";
    GameManager::OnApplicationVersionChanged().Invoke();
    // The default given here is false, so the check passes only if the version change really
    // stored true.
    EXPECT_TRUE(CustomPrefs::GetBool(GamePrefs::IS_RATE_ME_AVAILABLE, false));
}

struct LinkCase {
    const char* url;
    bool opens;
};

// Joins the fixture with the parameter, so each link gets a fresh fixture and both opened and the
// log start empty.
class OpenableLinkTest : public SocialRewardsTest, public ::testing::WithParamInterface<LinkCase> {};

// The check and the opening must agree for the same address, and a refusal must leave its warning.
TEST_P(OpenableLinkTest, OnlyPlainWebAddressesLeaveTheGame) {
    EXPECT_EQ(CommonUtility::IsOpenableLink(GetParam().url), GetParam().opens);
    EXPECT_EQ(CommonUtility::OpenLink(GetParam().url), GetParam().opens);
    EXPECT_EQ(!opened.empty(), GetParam().opens);
    EXPECT_EQ(log->Contains(LogType::Warning, "Link not opened"), !GetParam().opens);
}

INSTANTIATE_TEST_SUITE_P(Links, OpenableLinkTest,
                         ::testing::Values(LinkCase{"https://a.b/c", true}, LinkCase{"HTTP://a.b", true},
                                           LinkCase{"javascript:x", false}, LinkCase{"file:///etc/passwd", false},
                                           LinkCase{" https://a.b", false}, LinkCase{"", false},
                                           LinkCase{"https://a.b/c d", false}, LinkCase{"https://a.b/\n", false},
                                           LinkCase{"https://", false}, LinkCase{"https:///x", false},
                                           LinkCase{"https://u@/x", false}, LinkCase{"https://:443/x", false},
                                           LinkCase{"https://u@a.b:443?q", true}));

}  // namespace
