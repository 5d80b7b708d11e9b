#pragma once
#include "progression/MissionBase.h"
#include "progression/MissionValueType.h"

// A mission that counts up to a goal: a fixed one, or one worked out from
// the player's best distance or upgrade levels.
class MissionQuantitative : public MissionBase {
public:
    MissionValueType neededValueType = MissionValueType::CalculatedValue;
    float neededFixedValue = 0.0f;

    template <class V>
    void Fields(V& v) {
        MissionBase::Fields(v);
        v("neededValueType", neededValueType);
        v("neededFixedValue", neededFixedValue);
    }

    float NeededValue() override;
    std::string CurrentProgressText() override;
    void SetRawProgress(float rawProgress) override;
    void AddRawProgress(float rawProgress);

private:
    // False, with an error, for a goal that can never be reached.
    bool HasGoal();
};
