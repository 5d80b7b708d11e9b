/*
 * Decides whether a rating may be asked for and records that it was acted on, using a saved flag
 * that a version change switches back on.
 */
#include "progression/RateMeManager.h"

#include "flight/CustomAdvertisingManager.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"
#include "progression/GamePrefs.h"
#include "progression/StatisticsManager.h"

ENGINE_REGISTER_COMPONENT(RateMeManager);

void RateMeManager::OnEnable() {
    GameManager::OnApplicationVersionChanged() += {this, &RateMeManager::GameManager_OnApplicationVersionChanged};
}

void RateMeManager::OnDisable() {
    GameManager::OnApplicationVersionChanged() -= {this, &RateMeManager::GameManager_OnApplicationVersionChanged};
}

bool RateMeManager::IsRateMeAvailable() const {
    // A missing setting counts as true, so a new player can be asked.
    if (!CustomPrefs::GetBool(GamePrefs::IS_RATE_ME_AVAILABLE, true)) return false;
    CustomAdvertisingManager* ads = CustomAdvertisingManager::Instance();
    if (ads && ads->IsFullScreenAdShowing()) return false;
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // A positive match number blocks the request even while the saved flag is true. Without a
    // statistics manager this check passes.
    return !statistics || statistics->RateUsShownMatchNumber() <= 0;
}

void RateMeManager::SetIsRateMeAvailable(bool value) { CustomPrefs::SetBool(GamePrefs::IS_RATE_ME_AVAILABLE, value); }

void RateMeManager::RateAppAction(const std::function<void()>& callback, bool isNativePopup) {
    if (!isNativePopup) CommonUtility::OpenLink(RATE_ME_ADDRESS);
    // Cleared on both paths, whether or not the link was opened, and before the callback, so the
    // callback already finds rating unavailable.
    SetIsRateMeAvailable(false);
    if (callback) callback();
}

std::string RateMeManager::StorePageLink() {
    RateMeManager* manager = InstanceIfExist();
    return manager ? manager->ITunesLinkRateMe() : std::string();
}
