#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/resources/TemplateRef.h"
#include "progression/UpgradeType.h"

class UpgradeInfo;
class StatisticsManager;

// One live copy of every upgrade, answered by type; free levels, level-up
// announcements, completeness and the average next-level price every coin
// reward derives from.
class UpgradeManager : public SingletonBehaviour<UpgradeManager> {
public:
    static constexpr const char* UPGRADE_STRING = "upgrade_type";

    struct FreeUpgradesInfo {
        UpgradeType type = UpgradeType::None;
        int upgradesCount = 0;
    };

    // Designer fields.
    std::vector<engine::TemplateRef> upgradeInfos;  // UpgradeInfo templates, one per type
    std::vector<UpgradeType> menuUpgradesOrder;     // bought in the menu, in display order
    std::vector<engine::TemplateRef> rouletteUpgradeInfos;

    template <class V>
    void Fields(V& v) {
        v("upgradeInfos", upgradeInfos);
        v("menuUpgradesOrder", menuUpgradesOrder);
        v("rouletteUpgradeInfos", rouletteUpgradeInfos);
    }

    // Raised after an upgrade gained a level.
    static engine::Event<UpgradeType>& OnUpgradeLeveledUp();
    // Raised once at creation.
    static engine::Event<>& OnNextUpgradeGenerated();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Null for a type without a copy.
    UpgradeInfo* GetUpgradeInfo(UpgradeType type) const;
    const std::vector<UpgradeType>& MenuUpgradesOrder() const { return menuUpgradesOrder; }
    const std::vector<engine::TemplateRef>& UpgradeInfos() const { return upgradeInfos; }

    // Aggregates over the menu upgrades.
    float AverageUpgradesPrice() const;
    float OfflineEarningUpgradesPrice() const;
    float AverageUpgradesLevel() const;
    float UpgradesLevel() const;
    int SummedUpgradesMaxLevels();
    float UpgradesCompletnessFactor();
    UpgradeType CheapestUpgradeType() const;
    bool IsAllUpgradesCompleted();
    void SetIsAllUpgradesCompleted(bool value);

    // A menu upgrade below its maximum, chosen at random; null when none.
    UpgradeInfo* GetRandomUpgradeReward() const;

    // Free levels per menu upgrade ("free_upgrade_" + type name), flushed at
    // once.
    void IncrementFreeUpgrade(UpgradeType type);
    void DecrementFreeUpgrade(UpgradeType type);
    bool IsFreeUpgradeAvailable(UpgradeType type);

private:
    void UpgradeInfo_OnUpgrade(UpgradeInfo* info);
    void CheckCompleteness();
    FreeUpgradesInfo* FreeUpgrade(UpgradeType type);
    // The upgrades in designer order, for the walks that the spec does over
    // the designer list.
    std::vector<UpgradeInfo*> LiveInDesignerOrder() const;

    std::unordered_map<UpgradeType, engine::Ref<UpgradeInfo>> upgrades;
    std::vector<UpgradeType> upgradesOrder;  // types of `upgrades` in designer order
    std::optional<std::vector<FreeUpgradesInfo>> freeUpgrades;
    std::optional<bool> isAllUpgradesCompleted;
    int summedUpgradesMaxLevels = -1;
};
