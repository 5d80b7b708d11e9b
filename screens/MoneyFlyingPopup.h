#pragma once
#include "screens/MoneyOfflinePopup.h"

// Pays the coins of the run that just ended; the claim may first show the
// "AfterResult" interstitial.
class MoneyFlyingPopup : public MoneyOfflinePopup {
public:
    static constexpr const char* AfterResultPlacement = "AfterResult";

    void InitializeCoins() override;
    void SendSkipPopupAnalytics() override;
    void ClaimXButton_OnClick() override;
    void ClaimButton_OnClick() override;

private:
    void ClaimButtonAction();
};
