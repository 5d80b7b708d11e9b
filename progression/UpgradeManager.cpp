/*
 * Creates one live copy per upgrade type in Awake and answers questions about the copies by type.
 * While the manager is enabled, a gained level arrives through the static UpgradeInfo::OnUpgrade
 * event; the handler passes the type on to its own listeners, refreshes the completed flag and,
 * for menu upgrades, reports to the statistics. Averages, sums and the cheapest pick run over
 * menuUpgradesOrder, while completeness runs over the live copies, in the menu or not. The
 * completed flag and the free level counts are read from the prefs on first use and then kept in
 * memory.
 */
#include "progression/UpgradeManager.h"

#include <algorithm>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/AnalyticsKeys.h"
#include "progression/AnalyticsType.h"
#include "progression/GamePrefs.h"
#include "progression/RouletteManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeInfo.h"

ENGINE_REGISTER_COMPONENT(UpgradeManager);

namespace {

// The type a template's upgrade carries, read from its data without making a
// copy; None when it names none.
UpgradeType TemplateType(const engine::TemplateRef& upgradeTemplate) {
    const engine::Template* source = upgradeTemplate.Get();
    if (!source) return UpgradeType::None;
    // The first component whose type field is a string with a known name decides; other kinds of
    // field and unknown names are passed over.
    for (const auto& component : source->data()->root.components) {
        auto it = component.fields.find(UpgradeInfo::TypeField);
        if (it == component.fields.end() || !it->is_string()) continue;
        if (auto type = engine::EnumFromString<UpgradeType>(it->get<std::string>())) return *type;
    }
    return UpgradeType::None;
}

std::string FreeUpgradeKey(UpgradeType type) {
    return std::string(GamePrefs::FREE_UPGRADE_PREFIX) + engine::EnumToString(type);
}

}  // namespace

engine::Event<UpgradeType>& UpgradeManager::OnUpgradeLeveledUp() {
    static engine::Event<UpgradeType> event;
    static engine::StaticReset reset{"UpgradeManager", [] { event.Clear(); }};
    return event;
}

engine::Event<>& UpgradeManager::OnNextUpgradeGenerated() {
    static engine::Event<> event;
    static engine::StaticReset reset{"UpgradeManager::OnNextUpgradeGenerated", [] { event.Clear(); }};
    return event;
}

void UpgradeManager::Awake() {
    SingletonBehaviour<UpgradeManager>::Awake();
    for (const engine::TemplateRef& upgradeTemplate : upgradeInfos) {
        if (!upgradeTemplate) continue;
        const UpgradeType declared = TemplateType(upgradeTemplate);
        // Skips a repeated type before a copy is made, so the first template in the list wins.
        if (upgrades.contains(declared)) continue;
        auto* copy = upgradeTemplate.Instantiate<UpgradeInfo>(transform());
        if (!copy) continue;
        // Catches a duplicate that the template data did not show, for example when TemplateType
        // gave None but the copy carries a type already present. The extra copy must not stay
        // alive beside the registered one.
        if (upgrades.contains(copy->type)) {
            engine::Object::DestroyImmediate(copy->gameObject());
            continue;
        }
        upgrades[copy->type] = copy;
        upgradesOrder.push_back(copy->type);
    }
    OnNextUpgradeGenerated().Invoke();
}

// OnDisable has to remove this same listener, because the event is static and outlives the
// manager.
void UpgradeManager::OnEnable() { UpgradeInfo::OnUpgrade() += {this, &UpgradeManager::UpgradeInfo_OnUpgrade}; }

void UpgradeManager::OnDisable() { UpgradeInfo::OnUpgrade() -= {this, &UpgradeManager::UpgradeInfo_OnUpgrade}; }

UpgradeInfo* UpgradeManager::GetUpgradeInfo(UpgradeType type) const {
    auto it = upgrades.find(type);
    return it == upgrades.end() ? nullptr : it->second.get();
}

std::vector<UpgradeInfo*> UpgradeManager::LiveInDesignerOrder() const {
    std::vector<UpgradeInfo*> live;
    // The map has no order of its own, so the walk follows upgradesOrder and leaves out types
    // whose copy is gone.
    for (UpgradeType type : upgradesOrder) {
        if (UpgradeInfo* info = GetUpgradeInfo(type)) live.push_back(info);
    }
    return live;
}

void UpgradeManager::UpgradeInfo_OnUpgrade(UpgradeInfo* info) {
    // Taken before the events run, since info may not be read after them without the IsAlive test.
    const UpgradeType type = info->type;
    // Listeners run before the completeness check, so a level that one of them adds to another
    // upgrade is already counted there.
    OnUpgradeLeveledUp().Invoke(type);
    CheckCompleteness();
    if (std::find(menuUpgradesOrder.begin(), menuUpgradesOrder.end(), type) == menuUpgradesOrder.end()) return;
    StatisticsManager* statistics = StatisticsManager::Instance();
    if (!statistics) return;
    // The copy may have gone with a listener of the events above.
    const int level = engine::IsAlive(info) ? info->Level() : CustomPrefs::GetInt(engine::EnumToString(type), 1);
    // The value sent counts the levels gained, not the level itself: levels start at 1, so
    // reaching level 2 sends 1.
    const StatisticsManager::EventParameters parameters = {
        {AnalyticsKeys::Params::UPGRADE_TYPE, std::string(engine::EnumToString(type))},
        {AnalyticsKeys::Params::MINUTES_IN_GAME, static_cast<double>(statistics->MinutesInGame())},
        {AnalyticsKeys::Params::UPGRADE_VALUE, static_cast<std::int64_t>(level - 1)}};
    statistics->SendGameEvent(AnalyticsKeys::UPGRADE_CONTENT, &parameters, false);
    // UpgradesLevel is an average multiplied back by the count, so a sum of 50 may return as
    // slightly less. Rounding restores the whole number, where a plain cast could give 49 and miss
    // the multiple.
    const int summed = static_cast<int>(std::lround(UpgradesLevel()));
    if (summed % AnalyticsKeys::TOTAL_UPGRADES_LEVEL_EVENT_FREQUENCY == 0) {
        // The suffix is the frequency, the same at every multiple.
        statistics->SendSimpleEvent(std::string(AnalyticsKeys::TOTAL_UPGRADES_LEVEL_PREFIX) +
                                        std::to_string(AnalyticsKeys::TOTAL_UPGRADES_LEVEL_EVENT_FREQUENCY),
                                    AnalyticsType::DefaultGame);
    }
}

void UpgradeManager::CheckCompleteness() {
    // Once the flag is set, later level-ups skip the walk and leave it set.
    if (IsAllUpgradesCompleted()) return;
    for (UpgradeInfo* info : LiveInDesignerOrder()) {
        if (info->Level() < info->MaxLevel()) {
            SetIsAllUpgradesCompleted(false);
            return;
        }
    }
    SetIsAllUpgradesCompleted(true);
}

bool UpgradeManager::IsAllUpgradesCompleted() {
    // An unset optional means the prefs have not been read yet.
    if (!isAllUpgradesCompleted)
        isAllUpgradesCompleted = CustomPrefs::GetBool(GamePrefs::ALL_UPGRADES_COMPLETED, false);
    return *isAllUpgradesCompleted;
}

void UpgradeManager::SetIsAllUpgradesCompleted(bool value) {
    // Has to be worked out before the assignment below, after which IsAllUpgradesCompleted would
    // return the new value. Only a change from false to true counts, so setting true again does
    // not touch the roulette.
    const bool completedNow = value && !IsAllUpgradesCompleted();
    isAllUpgradesCompleted = value;
    CustomPrefs::SetBool(GamePrefs::ALL_UPGRADES_COMPLETED, value);
    // The roulette reads the flag while it weighs its slots: set it first, so
    // no upgrade slot is left that could only pay nothing.
    if (completedNow) {
        if (RouletteManager* roulette = RouletteManager::InstanceIfExist()) roulette->RecalculateWeights();
    }
}

float UpgradeManager::AverageUpgradesPrice() const {
    if (menuUpgradesOrder.empty()) return 0.0f;
    float sum = 0.0f;
    for (UpgradeType type : menuUpgradesOrder) {
        if (UpgradeInfo* info = GetUpgradeInfo(type)) sum += info->CurrentPrice();
    }
    // A type without a copy adds nothing to the sum but still counts in the divisor: prices of 100
    // and 200 with a third type missing average 100.
    return sum / static_cast<float>(menuUpgradesOrder.size());
}

float UpgradeManager::OfflineEarningUpgradesPrice() const {
    // Multiplying by the same count turns the average back into the sum, so 100 times 3 is 300
    // again.
    return AverageUpgradesPrice() * static_cast<float>(menuUpgradesOrder.size());
}

float UpgradeManager::AverageUpgradesLevel() const {
    if (menuUpgradesOrder.empty()) return 0.0f;
    float sum = 0.0f;
    for (UpgradeType type : menuUpgradesOrder) {
        if (UpgradeInfo* info = GetUpgradeInfo(type)) sum += static_cast<float>(info->Level());
    }
    return sum / static_cast<float>(menuUpgradesOrder.size());
}

float UpgradeManager::UpgradesLevel() const {
    return AverageUpgradesLevel() * static_cast<float>(menuUpgradesOrder.size());
}

int UpgradeManager::SummedUpgradesMaxLevels() {
    // The sum is kept after the first call, so that call must come after Awake has made the
    // copies; before it, 0 would be stored.
    if (summedUpgradesMaxLevels < 0) {
        int sum = 0;
        for (UpgradeType type : menuUpgradesOrder) {
            if (UpgradeInfo* info = GetUpgradeInfo(type)) sum += info->MaxLevel();
        }
        summedUpgradesMaxLevels = sum;
    }
    return summedUpgradesMaxLevels;
}

float UpgradeManager::UpgradesCompletnessFactor() {
    // An empty menu (or no live copies) sums no maximum: 0/0 would pass the clamp as NaN.
    const int summedMax = SummedUpgradesMaxLevels();
    if (summedMax <= 0) return 0.0f;
    // Levels start at 1, so two new upgrades with a maximum of 10 each give 2 / 20 = 0.1, not 0.
    return engine::Mathf::Clamp01(UpgradesLevel() / static_cast<float>(summedMax));
}

UpgradeType UpgradeManager::CheapestUpgradeType() const {
    UpgradeType cheapest = UpgradeType::None;
    float lowest = 0.0f;
    for (UpgradeType type : menuUpgradesOrder) {
        UpgradeInfo* info = GetUpgradeInfo(type);
        if (!info) continue;
        const float price = info->CurrentPrice();
        // The None test accepts the first live upgrade at any price. The strict comparison keeps
        // the earlier menu entry on a tie. Upgrades at their maximum take part too.
        if (cheapest == UpgradeType::None || price < lowest) {
            cheapest = type;
            lowest = price;
        }
    }
    return cheapest;
}

UpgradeInfo* UpgradeManager::GetRandomUpgradeReward() const {
    std::vector<UpgradeInfo*> candidates;
    for (UpgradeInfo* info : LiveInDesignerOrder()) {
        const bool inMenu =
            std::find(menuUpgradesOrder.begin(), menuUpgradesOrder.end(), info->type) != menuUpgradesOrder.end();
        if (inMenu && info->Level() < info->MaxLevel()) candidates.push_back(info);
    }
    if (candidates.empty()) return nullptr;
    // Relies on an exclusive upper bound: with 3 candidates the index has to stay within 0 to 2.
    return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

UpgradeManager::FreeUpgradesInfo* UpgradeManager::FreeUpgrade(UpgradeType type) {
    // Built on first use with one entry per menu type; later changes to the menu order are not
    // picked up.
    if (!freeUpgrades) {
        freeUpgrades.emplace();
        for (UpgradeType menuType : menuUpgradesOrder) {
            freeUpgrades->push_back({menuType, CustomPrefs::GetInt(FreeUpgradeKey(menuType), 0)});
        }
    }
    for (FreeUpgradesInfo& entry : *freeUpgrades) {
        // The pointer stays valid after the return because the list does not grow once it is
        // built.
        if (entry.type == type) return &entry;
    }
    CustomDebug::LogError(std::string("Can't find free item with type: ") + engine::EnumToString(type) + "!");
    return nullptr;
}

void UpgradeManager::IncrementFreeUpgrade(UpgradeType type) {
    if (FreeUpgradesInfo* entry = FreeUpgrade(type)) {
        ++entry->upgradesCount;
        CustomPrefs::SetInt(FreeUpgradeKey(type), entry->upgradesCount, true);
    }
}

void UpgradeManager::DecrementFreeUpgrade(UpgradeType type) {
    if (FreeUpgradesInfo* entry = FreeUpgrade(type)) {
        --entry->upgradesCount;
        CustomPrefs::SetInt(FreeUpgradeKey(type), entry->upgradesCount, true);
    }
}

bool UpgradeManager::IsFreeUpgradeAvailable(UpgradeType type) {
    FreeUpgradesInfo* entry = FreeUpgrade(type);
    // A type outside the menu has no entry, so the answer is false and FreeUpgrade logs an error.
    return entry && entry->upgradesCount > 0;
}
