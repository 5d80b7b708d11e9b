/*
 * Offers the listed profile links one at a time and pays gems when the player returns from one.
 * GetSubscribe opens the first link without a stored flag, stores its flag and raises
 * isSubscribeActivated; the next focus gain in OnApplicationFocus clears that member, tells the
 * listeners and adds the gems. The flags live in CustomPrefs, one for each link, while the pending
 * reward is held in the member alone.
 */
#include "progression/SubscribeManager.h"

#include "flight/AudioManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupType.h"

ENGINE_REGISTER_COMPONENT(SubscribeManager);

namespace {
struct Statics {
    engine::Event<> onRewardReceived;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"SubscribeManager", [] { s = Statics{}; }};
    return s;
}
// The link text is part of the key, so editing a link in the list makes it count as not yet
// followed.
std::string FlagKey(const std::string& link) { return std::string(GamePrefs::IS_SUBSCRIBED_LINK_PREFIX) + link; }
}  // namespace

engine::Event<>& SubscribeManager::OnRewardReceived() { return statics().onRewardReceived; }

std::string SubscribeManager::GetAvailableLink() const {
    // A link that cannot be followed is passed over, or it would stand in
    // front of every later one for ever.
    for (const SubscribeLinkInfo& info : subscribeLinksInfos) {
        if (!CommonUtility::IsOpenableLink(info.link)) continue;
        if (!CustomPrefs::GetBool(FlagKey(info.link), false)) return info.link;
    }
    return {};
}

bool SubscribeManager::IsSubscribeAvailable() const {
    const StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    return !GetAvailableLink().empty() && !(statistics && statistics->IsSubscribeOnCooldown());
}

std::string SubscribeManager::GetSubscribe() {
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("button_press");
    std::string link = GetAvailableLink();
    if (link.empty()) {
        CustomDebug::LogError("URL to subscribe is null!");
        return link;
    }
    // A link that may not leave the game is never followed, so never paid.
    if (!CommonUtility::OpenProfileLink(link)) return {};
    // Set only after the link has opened; otherwise any later focus gain would pay for a link that
    // was refused.
    isSubscribeActivated = true;
    SetSubscribedOnLink(link);
    return link;
}

void SubscribeManager::SetSubscribedOnLink(const std::string& link) {
    if (link.empty()) {
        CustomDebug::LogError("Subscribe link is NULL on setting!");
        return;
    }
    CustomPrefs::SetBool(FlagKey(link), true, true);
}

bool SubscribeManager::IsSubscribedOnLink(const std::string& link) const {
    if (link.empty()) {
        CustomDebug::LogError("Subscribe link is NULL on getting!");
        return false;
    }
    return CustomPrefs::GetBool(FlagKey(link), false);
}

void SubscribeManager::OnApplicationFocus(bool focused) {
    if (!focused || !isSubscribeActivated) return;
    // Cleared before the listeners run, so one opened link pays once. They are told before the
    // gems are added, and also when the reward is 0, so a balance read there is still the old one.
    isSubscribeActivated = false;
    OnRewardReceived().Invoke();
    const int gems = ProposalManager::SocialRewardGems(GUIPopupType::Subscribe);
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (gems > 0 && statistics) statistics->AddGems(static_cast<float>(gems));
}
