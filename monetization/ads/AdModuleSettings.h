#pragma once
#include <vector>

#include "monetization/AdModule.h"
#include "monetization/ads/AdActionResultType.h"
#include "platform/input/KeyCode.h"

namespace Modules::Advertising {

// The per-kind settings of an ad service, held in that service's settings
// asset.
class AdModuleSettings {
public:
    // A key that closes a shown advert of the kind with its result.
    struct AdCloseStatusHotKey {
        engine::KeyCode hotkey = engine::KeyCode::Escape;
        AdActionResultType closeResultType = AdActionResultType::Success;

        template <class V>
        void Fields(V& v) {
            v("hotkey", hotkey);
            v("closeResultType", closeResultType);
        }
    };

    virtual ~AdModuleSettings() = default;

    virtual ::AdModule ModuleType() const = 0;
    int FirstLoadDelay() const { return firstLoadDelay; }
    int ReloadDelay() const { return reloadDelay; }
    const std::vector<AdCloseStatusHotKey>& HotKeys() const { return hotKeys; }

    // Seconds before the service reports its first loaded advert of the kind.
    int firstLoadDelay = 1;
    // Seconds before it reports the next one after a hide.
    int reloadDelay = 2;
    std::vector<AdCloseStatusHotKey> hotKeys{{engine::KeyCode::Escape, AdActionResultType::Success}};

    template <class V>
    void Fields(V& v) {
        v("firstLoadDelay", firstLoadDelay);
        v("reloadDelay", reloadDelay);
        v("hotKeys", hotKeys);
    }
};

class InterstitialSettings : public AdModuleSettings {
public:
    ::AdModule ModuleType() const override { return ::AdModule::Interstitial; }
};

class RewardedVideoSettings : public AdModuleSettings {
public:
    ::AdModule ModuleType() const override { return ::AdModule::RewardedVideo; }
};

}  // namespace Modules::Advertising
