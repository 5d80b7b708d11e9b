#pragma once
#include <functional>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"

// Pays gems for inviting friends through the platform share sheet.
class InviteManager : public SingletonBehaviour<InviteManager> {
public:
    static constexpr const char* SHARE_APP_TEXT = "ui.share.text";

    int invitesNeeded = 5;

    template <class V>
    void Fields(V& v) {
        v("invitesNeeded", invitesNeeded);
    }

    // Raised on a completed share, before its gems are added.
    static engine::Event<>& OnRewardReceived();

    void OnEnable() override;
    void OnDisable() override;

    int InvitesCount() const;
    // Not flushed.
    void SetInvitesCount(int value);
    int InvitesNeeded() const { return invitesNeeded; }
    bool IsInviteAvailable() const { return InvitesCount() < invitesNeeded; }

    // Replaces any pending completion; the first share answer runs it.
    void InviteForReward(std::function<void(bool)> callback);

private:
    void GameManager_OnGamePostLoad();
    void CustomGUI_OnDebugGUI() {}
    void KXSharingManager_OnShareComplete(int);
    void KXSharingManager_OnShareDismiss(int);
    void CompleteSharing(bool success);

    std::function<void(bool)> callbackSharing;
};
