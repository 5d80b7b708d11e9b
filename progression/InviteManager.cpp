/*
 * Runs a share and settles it once. InviteForReward stores a completion and opens the share, then
 * KXSharingManager's complete or dismiss event reaches CompleteSharing, which runs it. Success
 * raises the stored invite count and pays gems; both outcomes reach the caller's callback.
 */
#include "progression/InviteManager.h"

#include "flight/GameManager.h"
#include "framework/CustomGUI.h"
#include "framework/CustomPrefs.h"
#include "guikit/LocalisationManager.h"
#include "monetization/KXSharingManager.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GamePrefs.h"
#include "progression/ProposalManager.h"
#include "progression/RateMeManager.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIPopupType.h"

ENGINE_REGISTER_COMPONENT(InviteManager);

namespace {
struct Statics {
    engine::Event<> onRewardReceived;
};
// The event is created on first use, which avoids depending on static initialisation order between
// source files. The reset assigns a fresh Statics, dropping all subscribers.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"InviteManager", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<>& InviteManager::OnRewardReceived() { return statics().onRewardReceived; }

void InviteManager::OnEnable() {
    GameManager::OnGamePostLoad() += {this, &InviteManager::GameManager_OnGamePostLoad};
    KXSharingManager::OnShareComplete += {this, &InviteManager::KXSharingManager_OnShareComplete};
    KXSharingManager::OnShareDismiss += {this, &InviteManager::KXSharingManager_OnShareDismiss};
    CustomGUI::OnDebugGUI() += {this, &InviteManager::CustomGUI_OnDebugGUI};
}

// Mirrors OnEnable line for line; a subscription added there needs its removal here.
void InviteManager::OnDisable() {
    GameManager::OnGamePostLoad() -= {this, &InviteManager::GameManager_OnGamePostLoad};
    KXSharingManager::OnShareComplete -= {this, &InviteManager::KXSharingManager_OnShareComplete};
    KXSharingManager::OnShareDismiss -= {this, &InviteManager::KXSharingManager_OnShareDismiss};
    CustomGUI::OnDebugGUI() -= {this, &InviteManager::CustomGUI_OnDebugGUI};
}

int InviteManager::InvitesCount() const { return CustomPrefs::GetInt(GamePrefs::INVITES_COUNT, 0); }
void InviteManager::SetInvitesCount(int value) { CustomPrefs::SetInt(GamePrefs::INVITES_COUNT, value); }

void InviteManager::GameManager_OnGamePostLoad() { KXSharingManager::Initialize(); }

void InviteManager::InviteForReward(std::function<void(bool)> callback) {
    // The order matters to listeners: on success the count is already raised when the event fires,
    // the gems come after it, and the callback runs last. Without a StatisticsManager, or with a
    // reward of 0, only the gems are skipped.
    callbackSharing = [this, callback = std::move(callback)](bool success) {
        if (success) {
            SetInvitesCount(InvitesCount() + 1);
            OnRewardReceived().Invoke();
            const int gems = ProposalManager::SocialRewardGems(GUIPopupType::Invite);
            StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
            if (gems > 0 && statistics) statistics->AddGems(static_cast<float>(gems));
        }
        if (callback) callback(success);
    };
    KXSharingManager::ShareAll(LocalisationManager::LocalizedStringOrSource(SHARE_APP_TEXT),
                               RateMeManager::StorePageLink());
}

void InviteManager::KXSharingManager_OnShareComplete(int) { CompleteSharing(true); }
void InviteManager::KXSharingManager_OnShareDismiss(int) { CompleteSharing(false); }

void InviteManager::CompleteSharing(bool success) {
    // An answer with no invite pending, such as a second one, is ignored.
    if (!callbackSharing) return;
    // Cleared before the call, so a callback that starts another invite keeps its new completion.
    auto pending = std::move(callbackSharing);
    callbackSharing = nullptr;
    pending(success);
}
