#pragma once
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/time/DateTime.h"
#include "progression/DailyGiftCellDayType.h"
#include "progression/DailyGiftCellInfo.h"
#include "progression/DailyGiftCellType.h"

// The daily gift calendar: sequences of 15 cells, one claim a day (24 hours
// after the last), what each cell pays.
class GiftManager : public SingletonBehaviour<GiftManager> {
public:
    static constexpr int GIFTS_COUNT = 15;
    static constexpr int DAYS_BETWEEN_DAILY_GIFTS = 1;

    struct DailyGiftListWrapper {
        std::vector<DailyGiftCellType> internalList;
        template <class V>
        void Fields(V& v) {
            v("internalList", internalList);
        }
    };

    std::vector<DailyGiftListWrapper> giftsSequences;
    std::vector<DailyGiftCellInfo> cellsInfo;
    float coinsSmallRewardMultiplier = 0.0f;
    float coinsMediumRewardMultiplier = 0.0f;
    float coinsLargeRewardMultiplier = 0.0f;
    int gemsSmallReward = 0;
    int gemsMediumReward = 0;
    int gemsLargeReward = 0;

    template <class V>
    void Fields(V& v) {
        v("giftsSequences", giftsSequences);
        v("cellsInfo", cellsInfo);
        v("coinsSmallRewardMultiplier", coinsSmallRewardMultiplier);
        v("coinsMediumRewardMultiplier", coinsMediumRewardMultiplier);
        v("coinsLargeRewardMultiplier", coinsLargeRewardMultiplier);
        v("gemsSmallReward", gemsSmallReward);
        v("gemsMediumReward", gemsMediumReward);
        v("gemsLargeReward", gemsLargeReward);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // At least a day since the last claim, and a sequence to claim from.
    virtual bool IsDailyGiftAvailable() const;
    engine::DateTime LastDailyGiftDate() const;
    void SetLastDailyGiftDate(engine::DateTime value);
    engine::DateTime NextDailyGiftDate() const { return LastDailyGiftDate().AddDays(DAYS_BETWEEN_DAILY_GIFTS); }
    int CurrentDailyGiftNumber() const;
    void SetCurrentDailyGiftNumber(int value);
    int CompletedDailyGiftsSequencesCount() const;
    void SetCompletedDailyGiftsSequencesCount(int value);
    // After the last sequence the last one repeats; empty (with an error)
    // when there is none.
    const std::vector<DailyGiftCellType>& CurrentGiftsSequence() const;
    int RewardByType(DailyGiftCellType type) const;
    const DailyGiftCellInfo* CellInfoByType(DailyGiftCellType cellType, DailyGiftCellDayType dayType) const;

    void DailyGiftScreen_OnGiftClaimed();
    // The developer overlay: "-day" and the gift screen.
    void CustomGUI_OnDebugGUI();

private:
    void CheckSequences();
};
