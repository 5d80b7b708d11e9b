#pragma once
#include "framework/SingletonBehaviour.h"

// The subscriber perks. Only what the upgrades read so far.
class SubscriptionManager : public SingletonBehaviour<SubscriptionManager> {
public:
    // The factor applied to every upgrade price.
    float upgradePriceMultiplier = 1.0f;

    template <class V>
    void Fields(V& v) {
        v("upgradePriceMultiplier", upgradePriceMultiplier);
    }
};
