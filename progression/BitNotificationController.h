#pragma once
#include "platform/core/Component.h"

class BitManager;

// Decides when the menu's bat button and the bat shop mark a newly
// affordable bat.
class BitNotificationController : public engine::Component {
public:
    bool IsNeedShowBitNotification();
    // When the bat shop opens.
    void SaveLastNotificationInfo();
    // When the bat shop closes.
    void ClearLastScrollItemsNotification();
    // When gems grew.
    void RefreshScrollGemsValue();

    int GemsPriceForBitsScrollItemsNotification();
    void SetGemsPriceForBitsScrollItemsNotification(int value);
    int LastCoinsPriceForNotification();
    // Only ever raises the stored price.
    void SetLastCoinsPriceForNotification(int value);
    int LastGemsPriceForNotification();
    void SetLastGemsPriceForNotification(int value);

    // The highest affordable coin (gem) bat price at or above the last
    // notified one; -1 when that is still the last notified price.
    int FindMaxCoinsPriceWithoutNotification();
    int FindMaxGemsPriceWithoutNotification();

private:
    int lastCoinsPrice = -1;
    int lastGemsPrice = -1;
    int gemsPriceForScrollItems = -1;
};
