#pragma once
#include "framework/IStatisticsManager.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::General {

// The framework's shared player facts, kept in the stored settings (written
// without flushing) and read afresh on every call.
class StatisticsManager final : public Abstraction::IStatisticsManager {
public:
    static constexpr const char* VibrationKey = "settings_vibration_state";
    static constexpr const char* MusicKey = "settings_music_state";
    static constexpr const char* SoundKey = "settings_sound_state";
    static constexpr const char* CurrentLevelNumberKey = "current_level_number";
    static constexpr const char* CurrentKeysCountKey = "current_keys_count";
    static constexpr const char* CurrentStarsCountKey = "current_stars_count";
    static constexpr const char* SoftCurrencyKey = "soft_currency";
    static constexpr const char* CountryCodeKey = "country_code";
    // ISO 3166 two-letter code of China, as the geo lookup stores it.
    static constexpr const char* ChinaCountryCode = "cn";

    engine::Event<int>& OnCurrentLevelChanged() override { return onCurrentLevelChanged_; }

    bool IsVibrationEnabled() const override;
    void SetIsVibrationEnabled(bool value) override;
    bool IsMusicEnabled() const override;
    void SetIsMusicEnabled(bool value) override;
    bool IsSoundEnabled() const override;
    void SetIsSoundEnabled(bool value) override;
    // Level 1 on a fresh install; a change raises OnCurrentLevelChanged.
    int CurrentLevelNumber() const override;
    void SetCurrentLevelNumber(int value) override;
    int CurrentKeysCount() const override;
    void SetCurrentKeysCount(int value) override;
    int CurrentStarsCount() const override;
    void SetCurrentStarsCount(int value) override;
    int SoftCurrency() const override;
    void SetSoftCurrency(int value) override;
    std::string CountryCode() const override;
    void SetCountryCode(const std::string& value) override;
    // The stored code is exactly "cn" (case-sensitive).
    bool IsLocatedInChina() const override;

private:
    engine::Event<int> onCurrentLevelChanged_;
};

inline auto DescribeType(Trellis::TypeTag<StatisticsManager>) {
    return Trellis::TypeSpec<StatisticsManager>("Modules.General", "StatisticsManager")
        .Implements<Abstraction::IStatisticsManager>();
}
inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<StatisticsManager>) {
    return InitializationQueue::InitQueueServiceAttribute(-10, Trellis::TypeOf<Abstraction::IStatisticsManager>(), {});
}

}  // namespace Modules::General
