/*
 * Turns a stored level into a value and a price. Level reads the prefs on each call, and
 * CalculateFloatValue maps the result through a curve or a table, once with the value settings and
 * once with the price settings. A gain goes through AddLevel, which stores the clamped level
 * before OnUpgrade fires, so listeners already read the new one.
 */
#include "progression/UpgradeInfo.h"

#include <algorithm>
#include <string>

#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "platform/core/StaticState.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/SubscriptionManager.h"

ENGINE_REGISTER_COMPONENT(UpgradeInfo);
ENGINE_REGISTER_COMPONENT(UpgradeBeatForce);
ENGINE_REGISTER_COMPONENT(UpgradeMaxVelocity);
ENGINE_REGISTER_COMPONENT(UpgradeDeadCharactersCounter);
ENGINE_REGISTER_COMPONENT(UpgradeIcicle);
ENGINE_REGISTER_COMPONENT(UpgradeLuck);
ENGINE_REGISTER_COMPONENT(UpgradeMoneyMagnet);
ENGINE_REGISTER_COMPONENT(UpgradeSlippyAss);
ENGINE_REGISTER_COMPONENT(UpgradeSnowBall);

engine::Event<UpgradeInfo*>& UpgradeInfo::OnUpgrade() {
    static engine::Event<UpgradeInfo*> event;
    static engine::StaticReset reset{"UpgradeInfo::OnUpgrade", [] { event.Clear(); }};
    return event;
}

std::string UpgradeInfo::TypeName() const { return engine::EnumToString(type); }

void UpgradeInfo::Awake() {
    // Compared only when both sides are tables, as a curve has no count.
    if (!isUseCurveForPrice && !isUseCurveForValues && values.size() != prices.size()) {
        CustomDebug::LogWarning(std::string("Values count should be equal to prices count in upgrade ") + TypeName());
    }
}

int UpgradeInfo::MaxLevel() {
    // -1 marks a maximum not worked out yet. It is kept after the first call, so later changes to
    // maxLevel or prices do not show. With a price table the number of prices is the maximum and
    // maxLevel is ignored.
    if (cachedMaxLevel < 0) cachedMaxLevel = isUseCurveForPrice ? maxLevel : static_cast<int>(prices.size());
    return cachedMaxLevel;
}

int UpgradeInfo::Level() const { return CustomPrefs::GetInt(TypeName(), 1); }

void UpgradeInfo::SetLevel(int level) {
    // Clamped from below last, so a maximum of 0 still leaves level 1.
    CustomPrefs::SetInt(TypeName(), std::max(1, std::min(level, MaxLevel())));
}

float UpgradeInfo::CurrentValue() {
    return CalculateFloatValue(isUseCurveForValues, values, startValue, finishValue, valueCurve);
}

float UpgradeInfo::CurrentPrice() {
    float multiplier = 1.0f;
    if (SubscriptionManager* subscription = SubscriptionManager::InstanceIfExist()) {
        multiplier = subscription->upgradePriceMultiplier;
    }
    return CalculateFloatValue(isUseCurveForPrice, prices, startPrice, finishPrice, priceCurve) * multiplier;
}

std::optional<float> UpgradeInfo::CurveFactor() {
    const int max = MaxLevel();
    if (max <= 0) {
        CustomDebug::LogWarning(std::string("Max level for upgrade ") + TypeName() + " should be >= 0!");
        return std::nullopt;
    }
    return engine::Mathf::Clamp01(static_cast<float>(Level()) / static_cast<float>(max));
}

// With 5 entries, level 3 gives index 3 and level 9 gives index 4. The count must be above 0,
// because std::clamp needs its upper bound not to be below its lower one.
int UpgradeInfo::TableIndex(std::size_t count) const { return std::clamp(Level(), 0, static_cast<int>(count) - 1); }

float UpgradeInfo::CalculateFloatValue(bool isUseCurve, const std::vector<float>& valuesSource, float start,
                                       float finish, const std::optional<engine::AnimationCurve>& curve) {
    if (isUseCurve) {
        std::optional<float> t = CurveFactor();
        if (!t) return 0.0f;
        if (curve) *t = curve->Evaluate(*t);
        // Without a curve, start 100, finish 10000 and level 50 of 100 give a factor of 0.5 and a
        // result of 5050.
        return engine::Mathf::Lerp(start, finish, *t);
    }
    if (valuesSource.empty()) {
        CustomDebug::LogWarning(std::string("Values array for upgrade ") + TypeName() + " is empty!");
        return 0.0f;
    }
    return valuesSource[static_cast<std::size_t>(TableIndex(valuesSource.size()))];
}

void UpgradeInfo::AddLevel() {
    SetLevel(Level() + 1);
    // Raised even when the clamp left the level at its maximum.
    OnUpgrade().Invoke(this);
}

void UpgradeInfo::UpgradeLevel() { AddLevel(); }
