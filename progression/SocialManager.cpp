/*
 * Pays a gem reward when the player returns after opening the social link. A successful open
 * stores the popup type as pending; the next focus gain clears it, raises the reward event and
 * passes the gem amount from ProposalManager to StatisticsManager. The event is static, so
 * listeners need no instance.
 */
#include "progression/SocialManager.h"

#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(SocialManager);

namespace {
struct Statics {
    engine::Event<> onRewardReceived;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"SocialManager", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<>& SocialManager::OnRewardReceived() { return statics().onRewardReceived; }

void SocialManager::GetSocialRewardFromPopupType(GUIPopupType popupType) {
    if (socialUrlLink.empty()) return;
    if (CommonUtility::OpenLink(socialUrlLink)) currentRewardPopupType = popupType;
}

void SocialManager::OnApplicationFocus(bool focused) {
    if (!focused || currentRewardPopupType == GUIPopupType::None) return;
    const GUIPopupType type = currentRewardPopupType;
    // Cleared before listeners run, so one visit pays once even if focus is gained again.
    currentRewardPopupType = GUIPopupType::None;
    OnRewardReceived().Invoke();
    const int gems = ProposalManager::SocialRewardGems(type);
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (gems > 0 && statistics) statistics->AddGems(static_cast<float>(gems));
}
