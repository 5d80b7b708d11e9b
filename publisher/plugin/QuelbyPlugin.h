#pragma once
#include "platform/core/Object.h"

class QuelbySDKInit;
class QuelbySDKAD;
class QuelbySDKPay;
class QuelbySDKUtil;
class QuelbySDKEvent;

// The publisher plug-in's entry point: makes its five managers, and hands
// each successful login to their data set-up.
class QuelbyPlugin {
public:
    // First call: the plug-in, the SDK bridge and the managers.
    static QuelbyPlugin* Instance();

    // Obtains the managers and wires the login to them; a second call finds
    // everything held and does nothing.
    void Init();
    void InitSuccess();

    engine::Ref<QuelbySDKInit> quelbySDKInit;
    engine::Ref<QuelbySDKAD> quelbySDKAD;
    engine::Ref<QuelbySDKPay> quelbySDKPay;
    engine::Ref<QuelbySDKUtil> quelbySDKUtil;
    engine::Ref<QuelbySDKEvent> quelbySDKEvent;
};
