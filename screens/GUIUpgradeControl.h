#pragma once
#include <string>
#include <vector>

#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeType.h"
#include "screens/GUIMovingMenuControl.h"

// One upgrade slot of the menu's bottom panel: the upgrade's name, level
// and price, and one action at a time: buy the next level for coins, take
// a free level, or nothing.
class GUIUpgradeControl : public GUIMovingMenuControl {
public:
    engine::Ref<engine::UIItem> upgradeButton;
    engine::Ref<engine::UIItem> blockedButton;
    engine::Ref<engine::UIItem> freeButton;
    engine::Ref<engine::GameObject> purchaseAvailableLayouter;
    engine::Ref<engine::GameObject> purchaseUnavailableLayouter;
    engine::Ref<engine::GameObject> freeAvailableLayouter;
    engine::Ref<engine::GameObject> completeLayouter;
    engine::Ref<engine::GameObject> lockedButtonLayouter;
    engine::Ref<engine::GameObject> notificationLayouter;
    std::vector<engine::Ref<SpriteTextMesh>> priceLabels;
    engine::Ref<SpriteTextMesh> upgradeNameLabel;
    engine::Ref<SpriteTextMesh> upgradeDescriptionLabel;

    template <class V>
    void Fields(V& v) {
        GUIMovingMenuControl::Fields(v);
        v("upgradeButton", upgradeButton);
        v("blockedButton", blockedButton);
        v("freeButton", freeButton);
        v("purchaseAvailableLayouter", purchaseAvailableLayouter);
        v("purchaseUnavailableLayouter", purchaseUnavailableLayouter);
        v("freeAvailableLayouter", freeAvailableLayouter);
        v("completeLayouter", completeLayouter);
        v("lockedButtonLayouter", lockedButtonLayouter);
        v("notificationLayouter", notificationLayouter);
        v("priceLabels", priceLabels);
        v("upgradeNameLabel", upgradeNameLabel);
        v("upgradeDescriptionLabel", upgradeDescriptionLabel);
    }

    // A level of the type was just granted.
    static engine::Event<UpgradeType>& OnUpgradeBought();
    // The price as its labels show it: whole coins, the fraction cut off.
    static std::string PriceText(float price);

    void OnEnable() override;
    void OnDisable() override;
    void Initialize(GUILayoutCell* parentCell, float showSize, float hideSize, float additionalRightSize,
                    bool isVisible) override;
    void MarkVisible(bool isUpgradeVisible, bool isImmediately) override;
    void Refresh() override { InitializeBuyUpgradeLayouters(); }

    using GUIMovingMenuControl::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void SerCurrentUpgradeInfo(UpgradeType upgradeType);
    void EnableTutorialMode(bool isTutorialEnabled, UpgradeType tutorialUpgradeType);
    void InitializeBuyUpgradeLayouters();
    void ApplyUpgrade();

    UpgradeInfo* CurrentUpgradeInfo() const { return currentUpgradeInfo.get(); }
    bool IsPurchaseAvailable = false;
    bool IsFreeUpgradeAvailable() const;

private:
    void UpgradeButton_OnClick();
    void FreeButton_OnClick();
    void StatisticsManager_OnCoinsChanged(float, bool) { InitializeBuyUpgradeLayouters(); }
    void UpdateNotificationVisibility();
    bool IsComplete() const;

    engine::Ref<UpgradeInfo> currentUpgradeInfo;
    bool isTutorialActivated = false;
    bool isUpgradeForTutorial = false;
};
