/*
 * Declares the single manager through which the game reads, buys and selects bats. The
 * inspector-style fields supply the catalogue and the booster labels, and Awake builds the lookup
 * map from them, so GetBitInfo finds nothing before that. The current bat and the owned list are
 * loaded lazily, which is why their getters are not const. Bats won in a league wait in a queue
 * that the popup steps empty from the front.
 */
#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "progression/BitInfo.h"

class BitNotificationController;
class GUILeagueThresholdCell;

// The bats: the catalogue, the current and the owned bats, purchases,
// boosters, and the announcement of newly won bats after a run.
class BitManager : public SingletonBehaviour<BitManager> {
public:
    static constexpr const char* BeforeResultPlacement = "BeforeResult";
    // Seconds between the end of the interstitial and the money popup.
    static constexpr float MoneyPopupDelay = 0.1f;

    static engine::Event<>& OnBitChanged();

    BitType defaultBitType = BitType::Bit;
    // Entries may be null; Awake copies the list, so later edits here do not reach the lookups.
    std::vector<engine::Ref<BitInfo>> rumblehornBitInfos;
    std::vector<BitInfo::GUIBitBoosterInfo> guiBoosterInfos;
    // May be unset; the gems handler then does nothing.
    engine::Ref<BitNotificationController> bitNotificationControllerInstance;

    template <class V>
    void Fields(V& v) {
        v("defaultBitType", defaultBitType);
        v("rumblehornBitInfos", rumblehornBitInfos);
        v("guiBoosterInfos", guiBoosterInfos);
        v("bitNotificationControllerInstance", bitNotificationControllerInstance);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    BitInfo* GetBitInfo(BitType type) const;
    BitInfo* CurrentBitInfo();
    BitType CurrentBitType();
    void SetCurrentBitType(BitType value);
    // Refers to the live list, so iterators into it do not survive a change of the owned bats.
    const std::vector<BitType>& ReceivedBitTypes();
    void SetReceivedBitTypes(std::vector<BitType> value);
    bool IsBitAvailable(BitType type);
    bool IsNewBitReceived() const;
    void SetIsNewBitReceived(bool value);

    // The callback runs only after a successful purchase and may be empty.
    void BoughtBitWithCoins(BitType type, const engine::Action<>& callback);
    void BoughtBitWithGems(BitType type, const engine::Action<>& callback);
    void AddNewBit(BitType type);
    // Adds or removes one entry and saves the list; check IsBitAvailable before adding, since
    // duplicates are not filtered.
    void ChangeReceivedBitTypes(BitType type, bool isNeedAdd);

    bool IsBoosterAvailable(BitBoosterType type);
    float GetBoosterMultiplier(BitBoosterType type);
    // Empty when the kind has no entry in guiBoosterInfos.
    std::string GetBoosterText(BitBoosterType type) const;
    bool IsBoosterPercentVisible(BitBoosterType type) const;
    std::string GUIButtonSpriteNameByType(BitType type) const;

    // The head of the announce queue, or null.
    BitInfo* CurrentShowingBitInfo() const;
    bool AreBitPopupsNeeded() const { return !showingBitTypes.empty(); }
    bool IsBitButtonAvailable() const { return true; }
    BitNotificationController* BitNotificationControllerInstance() const {
        return bitNotificationControllerInstance.get();
    }
    const std::vector<engine::Ref<BitInfo>>& CurrentBitInfos() const { return currentBitInfos; }

    // A league's reward bat: made current, and announced when it is new.
    void ReceiveLeagueRewardBit(BitType type);
    // The bat popups, else the coin popup (after the interstitial when due).
    void TryShowInterstitialBeforePopup();

private:
    void LeaderBoardScreen_OnTapButtonCicked();
    void BitPopup_OnBitReceived();
    void LeaderboardScrollView_OnLeagueReach(GUILeagueThresholdCell* reached, GUILeagueThresholdCell* next);
    void StatisticsManager_OnGemsChanged(float value, bool isIncreased);
    void Interstitial_OnFinished();
    void ShowMoneyFlyingPopup();
    void StoreReceivedBitTypes();
    void SendSpendEvent(const char* currencyType, int amount);
    const BitInfo::BitBoosterInfo* FindBooster(BitBoosterType type);

    // The comparer appears twice, first as the hash and then as the equality. The pointers do not
    // own the bats.
    std::unordered_map<BitType, BitInfo*, BitInfo::BitTypeComparer, BitInfo::BitTypeComparer> bits;
    std::vector<engine::Ref<BitInfo>> currentBitInfos;
    // None until the first read or set.
    BitType currentBitType = BitType::None;
    // Tells a list not yet loaded from one that is empty.
    bool isReceivedBitTypesRead = false;
    std::vector<BitType> receivedBitTypes;
    // Bats still to be announced, oldest first; kept in memory only.
    std::vector<BitType> showingBitTypes;
};
