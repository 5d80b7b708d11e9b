/*
 * Declares the game's side of advertising: placement names, the player data the framework asks
 * for, and the manager that replaces the framework's own. The data class turns store and
 * statistics events into the events of the framework's interface. The manager overrides the
 * framework's show, hide and rule steps and adds simple calls for video, interstitial and banner.
 * Its descriptors at the end register it under the framework's interface.
 */
#pragma once
#include <functional>
#include <string>

#include "monetization/ads/AdvertisingManager.h"

// The game's placement names.
struct CustomAdPlacementType {
    // Passed to ShowVideo or ShowInterstitial as plain text, so a spelling mistake outside these
    // constants would not be caught by the compiler.
    static constexpr const char* Default = "Default";
    static constexpr const char* X2ResultCoins = "X2ResultCoins";
    static constexpr const char* X4ResultCoins = "X4ResultCoins";
    static constexpr const char* X6ResultCoins = "X6ResultCoins";
    static constexpr const char* X8ResultCoins = "X8ResultCoins";
    static constexpr const char* X2OfflineCoins = "X2OfflineCoins";
    static constexpr const char* FreeUpgrade = "FreeUpgrade";
    static constexpr const char* FreeChestResult = "FreeChestResult";
    static constexpr const char* SecondChestMenu = "SecondChestMenu";
};

// The player's state for the advertising manager: the level is the number
// of matches played.
class AdvertisingNecessaryGameData final : public Modules::General::Abstraction::IAdvertisingNecessaryInfo {
public:
    ~AdvertisingNecessaryGameData() override;

    // Returns the event itself for others to subscribe to, so this object has to outlive those
    // that use it.
    engine::Event<>& OnPurchasesListUpdate() override { return onPurchasesListUpdate_; }
    bool IsPersonalDataDeleted() const override { return false; }
    engine::Event<>& OnPersonalDataDeletingDetect() override { return onPersonalDataDeletingDetect_; }
    int CurrentPlayerLevel() const override;
    engine::Event<int>& OnPlayerLevelUpdate() override { return onPlayerLevelUpdate_; }

    // Once the start-up queue has completed.
    void InitListeners();

private:
    // Passes the new match count on as the new player level: after the seventh match, listeners
    // receive 7.
    void OnMatchesCountChanged(int count) { onPlayerLevelUpdate_(count); }
    void OnPurchase() { onPurchasesListUpdate_(); }

    engine::Event<> onPurchasesListUpdate_, onPersonalDataDeletingDetect_;
    engine::Event<int> onPlayerLevelUpdate_;
    // Guards against subscribing twice and tells the destructor whether there is anything to
    // remove.
    bool listening_ = false;
};

// The game's advertising manager: its analytics events, the banner lock of
// its own, sound muted while a full-screen advert shows.
class CustomAdvertisingManager : public Modules::Advertising::AdvertisingManager {
public:
    // Names this class's own banner lock; locking and unlocking must both use it.
    static constexpr const char* LockReason = "CustomAdvertisingManager";

    ~CustomAdvertisingManager() override;

    // Null until the start-up queue made the manager.
    static CustomAdvertisingManager* Instance();

    void Initialize(const Services& adServices,
                    std::shared_ptr<Modules::General::Abstraction::IAdvertisingNecessaryInfo> advertisingInfo,
                    const AbTestData& abTestData, const Rules* adAvailabilityParameters,
                    const Placements* advertisingPlacements) override;

    // The callback receives true only if the video request succeeded. It may be empty.
    void ShowVideo(std::function<void(bool)> callback, const std::string& placement);
    // The callback runs whatever the outcome, so it must not be used to grant a reward.
    void ShowInterstitial(const std::string& placement, std::function<void()> callback);
    // Lifts this class's lock; the availability rules still decide whether a banner appears.
    void ShowBanner();
    void HideBanner();

    bool IsBannerShowing() const { return isBannerShowing_; }
    // Changes only the flag; it neither shows nor hides a banner.
    void SetIsBannerShowing(bool value) { isBannerShowing_ = value; }

protected:
    void FillPreDefinedAvailabilityParameters() override;
    void Controller_OnAdHide(AdModule module, AdActionResultType result, const Modules::Advertising::AdText& error,
                             const Modules::Advertising::AdText& adId) override;
    void Controller_OnAdShow(AdModule module, AdActionResultType result, int delay,
                             const Modules::Advertising::AdText& error, const Modules::Advertising::AdText& adId,
                             const std::string& placement) override;

private:
    void OnClick(AdModule module);

    // Follows what the advert controller reports, while isBannerLocked_ records what the game
    // asked for. The two can differ, for example when the banner is unlocked but none has shown
    // yet.
    bool isBannerShowing_ = false;
    bool isBannerLocked_ = false;
    bool clickSubscribed_ = false;
};

// Names the implemented interface, so the manager can be found by it as well as by its class.
inline auto DescribeType(Modules::Trellis::TypeTag<CustomAdvertisingManager>) {
    return Modules::Trellis::TypeSpec<CustomAdvertisingManager>("", "CustomAdvertisingManager")
        .Implements<Modules::Advertising::IAdvertisingManager>();
}
// The game's start-up makes this manager in place of the framework's.
inline Modules::General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Modules::Trellis::TypeTag<CustomAdvertisingManager>) {
    // The service is registered as the interface, which is why Instance has to cast to reach the
    // game's own methods.
    return Modules::General::InitializationQueue::InitQueueServiceAttribute(
        4, Modules::Trellis::TypeOf<Modules::Advertising::IAdvertisingManager>(), {});
}
