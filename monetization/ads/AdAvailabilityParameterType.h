/*
 * Holds the text names under which availability rules are stored and looked up. A placement model
 * lists such names as keys, and AdPlacementBuilder resolves each one through
 * AdAvailabilityParametersLib, which compares the whole text and throws when no rule has that
 * name. Rules are kept per advert kind, so one name can stand for a different rule in each kind.
 */
#pragma once

namespace Modules::Advertising {

// The names of the rules the advertising managers register.
struct AdAvailabilityParameterType {
    // Same text as AdPlacementType::DefaultPlacement, but the two are keys of different maps: this
    // one names a rule, the other a placement.
    static constexpr const char* DefaultParameter = "Default";
    static constexpr const char* NoShowingSubscription = "NoShowingSubscription";
    static constexpr const char* PersonalDataNotDeleted = "PersonalDataNotDeleted";
    static constexpr const char* DelayBetweenInterstitials = "DelayBetweenInterstitials";
    // Spelt as stored configurations name it.
    static constexpr const char* MinLevelForIntestitialShowing = "MinLevelForIntestitialShowing";
    static constexpr const char* MinLevelForBannerShowing = "MinLevelForBannerShowing";
    static constexpr const char* GalleryOpenInterstitialAvailable = "GalleryOpenInterstitialAvailable";
    static constexpr const char* GalleryCloseInterstitialAvailable = "GalleryCloseInterstitialAvailable";
    static constexpr const char* SettingsOpenInterstitialAvailable = "SettingsOpenInterstitialAvailable";
    static constexpr const char* SettingsCloseInterstitialAvailable = "SettingsCloseInterstitialAvailable";
    static constexpr const char* AfterBackgroundInterstitialAvailable = "AfterBackgroundInterstitialAvailable";
    static constexpr const char* BeforeResultInterstitialAvailable = "BeforeResultInterstitialAvailable";
    static constexpr const char* AfterResultInterstitialAvailable = "AfterResultInterstitialAvailable";
    static constexpr const char* InGameRestartInterstitialAvailable = "InGameRestartInterstitialAvailable";
    static constexpr const char* NineChestInterstitialAvailable = "NineChestInterstitialAvailable";
    static constexpr const char* InactivityInterstitialAvailable = "InactivityInterstitialAvailable";
    static constexpr const char* InterstitialBetweenLevelSegmentsAvailable =
        "InterstitialBetweenLevelSegmentsAvailable";
    // A separate key from DelayBetweenInterstitials; registering one rule doesn't make the other
    // name resolvable.
    static constexpr const char* DelayBetweenInactivityInterstitials = "DelayBetweenInactivityInterstitials";
    static constexpr const char* CrossPromoAbTestDataExist = "CrossPromoAbTestDataExist";
    static constexpr const char* UpdateCrossPromoDailyData = "UpdateCrossPromoDailyData";
    static constexpr const char* CrossPromoPresentationOffset = "CrossPromoPresentationOffset";
    static constexpr const char* CrossPromoDailyLimit = "CrossPromoDailyLimit";
    // A rule name, not to be mixed up with the placement name "DefaultCrossPromo" in
    // AdPlacementType.
    static constexpr const char* DefaultCrossPromoAvailability = "DefaultCrossPromoAvailability";
};

}  // namespace Modules::Advertising
