#pragma once
#include <functional>
#include <string>

#include "framework/SingletonBehaviour.h"

// Asks for a store rating; every new application version may ask again.
class RateMeManager : public SingletonBehaviour<RateMeManager> {
public:
    // The game's store page, also shared by invites; empty opens nothing.
    std::string RATE_ME_ADDRESS;

    template <class V>
    void Fields(V& v) {
        v("RATE_ME_ADDRESS", RATE_ME_ADDRESS);
    }

    void OnEnable() override;
    void OnDisable() override;

    bool IsRateMeAvailable() const;
    // Not flushed.
    void SetIsRateMeAvailable(bool value);
    const std::string& ITunesLinkRateMe() const { return RATE_ME_ADDRESS; }

    void RateAppAction(const std::function<void()>& callback, bool isNativePopup);

    // The store page address, from the live manager when there is one.
    static std::string StorePageLink();

private:
    void GameManager_OnApplicationVersionChanged() { SetIsRateMeAvailable(true); }
};
