#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "progression/UpgradeType.h"

// One upgrade the player improves between runs: a level from 1 to its
// maximum (stored under the type's member name), a current value and the
// next level's price, each from a designer table indexed by the level or
// from a curve between a start and a finish value.
class UpgradeInfo : public engine::Component {
public:
    UpgradeType type = UpgradeType::None;
    std::string upgradeName;  // localisation key; holds "%tag_number%" for the level
    std::string upgradeDescription;
    std::string spriteName;
    std::string lockedSpriteName;
    std::string rouletteText;
    std::string rouletteSpriteName;
    std::string rouletteSpriteCollection;  // the collection the roulette draws the icon from
    int maxLevel = 100;

    bool isUseCurveForPrice = true;
    std::vector<float> prices;
    float startPrice = 100.0f;
    float finishPrice = 10000.0f;
    std::optional<engine::AnimationCurve> priceCurve;

    bool isUseCurveForValues = true;
    std::vector<float> values;
    float startValue = 100.0f;
    float finishValue = 10000.0f;
    std::optional<engine::AnimationCurve> valueCurve;

    int cachedMaxLevel = -1;

    // The name templates give the type under, read without making a copy.
    static constexpr const char* TypeField = "type";

    template <class V>
    void Fields(V& v) {
        v(TypeField, type);
        v("upgradeName", upgradeName);
        v("upgradeDescription", upgradeDescription);
        v("spriteName", spriteName);
        v("lockedSpriteName", lockedSpriteName);
        v("rouletteText", rouletteText);
        v("rouletteSpriteName", rouletteSpriteName);
        v("rouletteSpriteCollection", rouletteSpriteCollection);
        v("maxLevel", maxLevel);
        v("isUseCurveForPrice", isUseCurveForPrice);
        v("prices", prices);
        v("startPrice", startPrice);
        v("finishPrice", finishPrice);
        v("priceCurve", priceCurve);
        v("isUseCurveForValues", isUseCurveForValues);
        v("values", values);
        v("startValue", startValue);
        v("finishValue", finishValue);
        v("valueCurve", valueCurve);
    }

    // Raised after any upgrade gained a level.
    static engine::Event<UpgradeInfo*>& OnUpgrade();

    virtual float CurrentValue();
    virtual int MaxLevel();
    void Awake() override;
    virtual void UpgradeLevel();

    UpgradeType Type() const { return type; }
    int Level() const;
    // Clamped to 1 .. MaxLevel and stored (no flush).
    void SetLevel(int level);
    // Times the subscriber multiplier. At the maximum level still the price
    // of the last step.
    float CurrentPrice();

    const std::string& UpgradeName() const { return upgradeName; }
    const std::string& UpgradeDescription() const { return upgradeDescription; }
    const std::string& SpriteName() const { return spriteName; }
    const std::string& LockedSpriteName() const { return lockedSpriteName; }
    const std::string& RouletteText() const { return rouletteText; }
    const std::string& RouletteSpriteName() const { return rouletteSpriteName; }

    // Curve mode: the lerp from start to finish at level / MaxLevel (through
    // the curve when there is one). Table mode: the entry at the level
    // itself, clamped to the table, so entry 0 is never read. 0 with a
    // warning when the maximum or the table is empty.
    float CalculateFloatValue(bool isUseCurve, const std::vector<float>& valuesSource, float start, float finish,
                              const std::optional<engine::AnimationCurve>& curve);

protected:
    // The level as a fraction of the maximum, for the curve modes of the
    // subclasses; 0 with a warning for a maximum of 0 or less.
    std::optional<float> CurveFactor();
    // The table index of the current level.
    int TableIndex(std::size_t count) const;
    // Level + 1, then OnUpgrade.
    void AddLevel();
    std::string TypeName() const;
};

// The bat's hit force; the kick multiplies it with the bat's booster.
class UpgradeBeatForce : public UpgradeInfo {};
// The penguin's top horizontal speed; the penguin multiplies it with the
// bat's booster.
class UpgradeMaxVelocity : public UpgradeInfo {};
// Plain upgrades: level, price and value only.
class UpgradeDeadCharactersCounter : public UpgradeInfo {};
class UpgradeIcicle : public UpgradeInfo {};
class UpgradeLuck : public UpgradeInfo {};
class UpgradeMoneyMagnet : public UpgradeInfo {};
class UpgradeSlippyAss : public UpgradeInfo {};
class UpgradeSnowBall : public UpgradeInfo {};
