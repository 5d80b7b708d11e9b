#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "progression/UpgradeType.h"

// The upgrades. Only the level-up event so far.
class UpgradeManager : public SingletonBehaviour<UpgradeManager> {
public:
    static engine::Event<UpgradeType>& OnUpgradeLeveledUp();
};
