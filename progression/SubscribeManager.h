#pragma once
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "progression/SubscribeLinkInfo.h"

// Pays gems for following the game's social accounts, each once: leaving
// for the account and coming back counts as done.
class SubscribeManager : public SingletonBehaviour<SubscribeManager> {
public:
    std::vector<SubscribeLinkInfo> subscribeLinksInfos;

    template <class V>
    void Fields(V& v) {
        v("subscribeLinksInfos", subscribeLinksInfos);
    }

    static engine::Event<>& OnRewardReceived();

    // The first account not yet followed, in list order; empty when none.
    std::string GetAvailableLink() const;
    bool IsSubscribeAvailable() const;
    bool IsSubscribeActivated() const { return isSubscribeActivated; }
    // Opens the available account and marks it followed; returns it.
    std::string GetSubscribe();

    void SetSubscribedOnLink(const std::string& link);
    void SetSubscribedCurrentLink() { SetSubscribedOnLink(GetAvailableLink()); }
    bool IsSubscribedOnLink(const std::string& link) const;

    void OnApplicationFocus(bool focused) override;

private:
    bool isSubscribeActivated = false;
};
