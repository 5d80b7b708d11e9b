/*
 * Drives five popups: inviting friends, rating the app, rewards for social pages, and the advice
 * and reward popups of the offer wall. They share one pattern: OnEnable and OnDisable pair the
 * subscriptions, Show creates the shine effects and Hide clears them. Rewards, invitations and
 * ratings are left to their managers, which answer through events or callbacks. Small helpers send
 * the analytics and do nothing without a statistics manager.
 */
#include "screens/SocialPopups.h"

#include <string>

#include "flight/AudioManager.h"
#include "framework/Scheduler.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/time/DateTime.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/InviteManager.h"
#include "progression/ProposalManager.h"
#include "progression/RateMeManager.h"
#include "progression/SocialManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/StoreOfferSupport.h"
#include "world/ParticleSystemHandler.h"

ENGINE_REGISTER_COMPONENT(InvitePopup);
ENGINE_REGISTER_COMPONENT(RateUsPopup);
ENGINE_REGISTER_COMPONENT(SocialPopup);
ENGINE_REGISTER_COMPONENT(OfferwallAdvicePopup);
ENGINE_REGISTER_COMPONENT(OfferwallRewardPopup);

namespace {

// Starts a parameter set with the minutes played, or 0 without a statistics manager. Callers may
// add entries of their own before sending.
StatisticsManager::EventParameters Minutes() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    return {
        {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<double>(statistics ? statistics->MinutesInGame() : 0.0f)}};
}

// The default argument is evaluated anew on each call, so the minutes are current at the time of
// sending. The set is taken by value because its address is passed on below.
void GameEvent(const char* name, StatisticsManager::EventParameters parameters = Minutes()) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendGameEvent(name, &parameters, false);
}

void SimpleEvent(const char* name) {
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SendSimpleEvent(name, AnalyticsType::DefaultGame);
}

}  // namespace

// [SECTION] Invite

void InvitePopup::OnEnable() {
    GUIPopup::OnEnable();
    if (sendButton) sendButton->OnClick += {this, &InvitePopup::SendButton_OnClick};
    // The reward event belongs to InviteManager and not to this popup, so OnDisable has to release
    // it; otherwise a popup that is disabled would still react to rewards.
    InviteManager::OnRewardReceived() += {this, &InvitePopup::InviteManager_OnRewardReceived};
}

void InvitePopup::OnDisable() {
    if (sendButton) sendButton->OnClick -= {this, &InvitePopup::SendButton_OnClick};
    InviteManager::OnRewardReceived() -= {this, &InvitePopup::InviteManager_OnRewardReceived};
    GUIPopup::OnDisable();
}

void InvitePopup::RefreshCountLabel() {
    if (!invitedFriendsCountLabel) return;
    const InviteManager* invites = InviteManager::InstanceIfExist();
    // Builds the text from four pieces: label, space, count, separator, needed count. With a
    // separator of " / ", 3 invited and 5 needed, it ends in "3 / 5". No spaces are added around
    // the separator here, so the translation must bring its own.
    invitedFriendsCountLabel->SetText(
        LocalisationManager::LocalizedStringOrSource("ui.popup.invite.label.bottom") + " " +
        std::to_string(invites ? invites->InvitesCount() : 0) +
        LocalisationManager::LocalizedStringOrSource("ui.popup.invite.bottom.label.prefix") +
        std::to_string(invites ? invites->InvitesNeeded() : 0));
}

void InvitePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // Done before the base call, so the popup does not appear with an old count.
    RefreshCountLabel();
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // An effect still held from an earlier Show is kept, so showing twice without a Hide does not
    // stack a second shine.
    if (!shineEffectHandler)
        shineEffectHandler = storeoffer::MakeEffect("FxPopupBackShine", effectParentTransform.get(), true);
    // The amount comes from ProposalManager by popup type; 20 gems would read "+ 20".
    if (rewardTextMesh)
        rewardTextMesh->SetText("+ " + std::to_string(ProposalManager::SocialRewardGems(GUIPopupType::Invite)));
    GameEvent(AnalyticsKeys::INVITE_SHOW);
}

void InvitePopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void InvitePopup::SendButton_OnClick() {
    // Counts the attempt, whatever comes of the invitation.
    GameEvent(AnalyticsKeys::INVITE_TRY);
    if (AudioManager* audio = CachedAudioManager()) audio->PlayAudioWithKey("button_press");
    const engine::Ref<InvitePopup> self(this);
    // The result flag is ignored: the count is read again in either case. Closing is left to the
    // reward event.
    InviteManager::Instance()->InviteForReward([self](bool) {
        if (InvitePopup* popup = self.get()) popup->RefreshCountLabel();
    });
}

void InvitePopup::InviteManager_OnRewardReceived() {
    // Starts from the common minutes and adds the invite count, so the completed event carries
    // both.
    StatisticsManager::EventParameters parameters = Minutes();
    const InviteManager* invites = InviteManager::InstanceIfExist();
    parameters[AnalyticsKeys::Params::INVITE_COUNT] = static_cast<std::int64_t>(invites ? invites->InvitesCount() : 0);
    GameEvent(AnalyticsKeys::INVITE_COMPLETED, parameters);
    // Calls Hide directly, so a rewarded invitation does not send the skip event of the close
    // button.
    Hide();
}

void InvitePopup::CloseButton_OnClick() {
    GameEvent(AnalyticsKeys::INVITE_SKIP);
    GUIPopup::CloseButton_OnClick();
}

// [SECTION] Rate us

void RateUsPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (rateButton) rateButton->OnClick += {this, &RateUsPopup::RateButton_OnClick};
}

void RateUsPopup::OnDisable() {
    if (rateButton) rateButton->OnClick -= {this, &RateUsPopup::RateButton_OnClick};
    GUIPopup::OnDisable();
}

void RateUsPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // Stores the match count at which the player was asked. It is written on each showing, whether
    // or not the player goes on to rate.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetRateUsShownMatchNumber(statistics->MatchesCount());
    if (!shineEffectHandler)
        shineEffectHandler = storeoffer::MakeEffect("FxPopupRateUsShineStars", effectParentTransform.get(), true);
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
}

void RateUsPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void RateUsPopup::RateButton_OnClick() {
    const engine::Ref<RateUsPopup> self(this);
    RateMeManager::Instance()->RateAppAction(
        [self] {
            // The popup hides when the rating action reports back, and the reference covers the
            // case that it no longer exists by then.
            if (RateUsPopup* popup = self.get()) popup->Hide();
        },
        false);
}

// [SECTION] Social page

void SocialPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (fetcherButton) fetcherButton->OnClick += {this, &SocialPopup::FetcherButton_OnClick};
    // Every enabled social popup hears this event, whichever page the reward was for.
    SocialManager::OnRewardReceived() += {this, &SocialPopup::SocialManager_OnRewardReceived};
}

void SocialPopup::OnDisable() {
    if (fetcherButton) fetcherButton->OnClick -= {this, &SocialPopup::FetcherButton_OnClick};
    SocialManager::OnRewardReceived() -= {this, &SocialPopup::SocialManager_OnRewardReceived};
    GUIPopup::OnDisable();
}

void SocialPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // One shine per anchor. Only effects that were really created enter the list, so Hide has no
    // empty entries to deal with.
    for (const auto& anchor : effectParentTransforms) {
        if (ParticleSystemHandler* shine = storeoffer::MakeEffect("FxPopupSecondChestShineIdle", anchor.get(), true))
            effectsHandlers.emplace_back(shine);
    }
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
}

void SocialPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    // Clears the whole list at once. Show appends to it without checking for older effects, so
    // each Show relies on a Hide before it.
    storeoffer::ClearEffects(effectsHandlers);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void SocialPopup::FetcherButton_OnClick() {
    // Without a connection the player is told so, and no reward is requested.
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    // The popup's own type selects the reward, so one class serves several social pages.
    SocialManager::Instance()->GetSocialRewardFromPopupType(popupType);
}

// [SECTION] Offer wall

void OfferwallAdvicePopup::OnEnable() {
    GUIPopup::OnEnable();
    if (freeButton) freeButton->OnClick += {this, &OfferwallAdvicePopup::FreeButton_OnClick};
}

void OfferwallAdvicePopup::OnDisable() {
    if (freeButton) freeButton->OnClick -= {this, &OfferwallAdvicePopup::FreeButton_OnClick};
    GUIPopup::OnDisable();
}

void OfferwallAdvicePopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    // The base call has already run here, unlike in the rating popup, where the effect is made
    // first.
    if (!shineEffectHandler)
        shineEffectHandler =
            storeoffer::MakeEffect("FxOfferwallPopupGemsIdleShine", gemsEffectParentTransform.get(), true);
    if (closeButtonTransform) {
        // The close button is held back at first and comes in after closeButtonAppearDelay, so the
        // offer cannot be dismissed with it straight away.
        closeButtonTransform->gameObject()->SetActive(false);
        const engine::Ref<OfferwallAdvicePopup> self(this);
        Modules::General::Scheduler::Instance()->CallMethodWithDelay(
            this,
            [self] {
                // Both the popup and the button are checked again, since either may have been
                // destroyed during the delay.
                if (OfferwallAdvicePopup* popup = self.get(); popup && popup->closeButtonTransform)
                    popup->closeButtonTransform->gameObject()->SetActive(true);
            },
            closeButtonAppearDelay, false);
    }
    // Remembers when the offer was last shown, regardless of what the player does with it.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetLastOfferwallProposal(engine::DateTime::Now());
}

void OfferwallAdvicePopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void OfferwallAdvicePopup::FreeButton_OnClick() {
    // An offline press ends here, before the click event and the time of entry are recorded.
    if (!storeoffer::IsOnline()) return storeoffer::ShowNoInternet(true);
    SimpleEvent(AnalyticsKeys::OFFERWALL_POPUP_CLICK);
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist())
        statistics->SetLastOfferwallEnter(engine::DateTime::Now());
}

void OfferwallAdvicePopup::CloseButton_OnClick() {
    GUIPopup::CloseButton_OnClick();
    // Only the close button reports a skip; a Hide called from elsewhere does not pass through
    // here.
    SimpleEvent(AnalyticsKeys::OFFERWALL_POPUP_SKIP);
}

void OfferwallRewardPopup::OnEnable() {
    GUIPopup::OnEnable();
    if (claimButton) claimButton->OnClick += {this, &OfferwallRewardPopup::ClaimButton_OnClick};
}

void OfferwallRewardPopup::OnDisable() {
    if (claimButton) claimButton->OnClick -= {this, &OfferwallRewardPopup::ClaimButton_OnClick};
    GUIPopup::OnDisable();
}

void OfferwallRewardPopup::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIPopup::Show(onFinished, isImmediately, delay, callInvokes);
    if (!shineEffectHandler)
        shineEffectHandler =
            storeoffer::MakeEffect("FxOfferwallPopupGemsIdleShine", gemsEffectParentTransform.get(), true);
    // Hidden until ShowCloseButton is called, which leaves claiming as the way forward at first.
    if (closeButtonParentTransform) closeButtonParentTransform->gameObject()->SetActive(false);
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // The amount is taken afresh on each Show; without a statistics manager the label reads "+0".
    Init(statistics ? statistics->OfferwallRewardGemsCount() : 0);
}

void OfferwallRewardPopup::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    storeoffer::ClearEffect(shineEffectHandler);
    GUIPopup::Hide(onFinished, isImmediately, delay, callInvokes);
}

void OfferwallRewardPopup::Init(int gemsCount) {
    // Kept as well as shown, because the spent reward is later compared with this number.
    rewardAmount = gemsCount;
    if (gemsLabel) gemsLabel->SetText("+" + std::to_string(rewardAmount));
}

// Gives the player a way out when the claim cannot go through: with no connection, or when the
// spent amount differs from the one shown.
void OfferwallRewardPopup::ShowCloseButton() {
    if (closeButtonParentTransform) closeButtonParentTransform->gameObject()->SetActive(true);
}

void OfferwallRewardPopup::ClaimButton_OnClick() {
    if (!storeoffer::IsOnline()) {
        storeoffer::ShowNoInternet(true);
        ShowCloseButton();
    }
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        const StatisticsManager::EventParameters parameters = {
            {AnalyticsKeys::OFFERWALL_POPUP_VALUE, static_cast<std::int64_t>(rewardAmount)}};
        statistics->SendEngineEvent(AnalyticsKeys::OFFERWALL_POPUP_GEMS_RECEIVED, &parameters);
    }
}

void OfferwallRewardPopup::AdvertisingManager_OnOfferwallRewardSpend(int reward) {
    // Closes only if the amount matches the one on the label. With "+50" shown, a reward of 50
    // closes the popup, while 30 brings up the error message and the close button.
    if (reward == rewardAmount) return CloseButton_OnClick();
    if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist())
        popups->ShowPopup(GUIPopupType::ErrorMessage, nullptr, true, true, false);
    ShowCloseButton();
}
