/*
 * Creates the plug-in on first use, collects its managers and passes each login success on to
 * them. The login manager is obtained last, receives InitSuccess as its listener and becomes the
 * parent of the other four.
 */
#include "publisher/plugin/QuelbyPlugin.h"

#include <memory>

#include "platform/core/StaticState.h"
#include "publisher/ad/QuelbySDKAD.h"
#include "publisher/plugin/QuelbySDKEvent.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/plugin/QuelbySDKPay.h"
#include "publisher/plugin/QuelbySDKUtil.h"
#include "publisher/sdk/QYSDK.h"

namespace {

// The holder is a local static, built on first use, so the reset hook can reach it whatever the
// order of static set-up.
std::unique_ptr<QuelbyPlugin>& instance() {
    static std::unique_ptr<QuelbyPlugin> p;
    return p;
}

engine::StaticReset reset_{"QuelbyPlugin", [] { instance().reset(); }};

template <class T>
void Obtain(engine::Ref<T>& ref) {
    // Keeps a manager that is still held; an empty reference is looked up again.
    if (!ref) ref = QuelbyMoveBehaviourSingleton<T>::Instance();
}

template <class T>
void Under(const engine::Ref<T>& ref, engine::Transform* parent) {
    if (ref) ref->transform()->SetParent(parent, true);
}

}  // namespace

QuelbyPlugin* QuelbyPlugin::Instance() {
    auto& p = instance();
    if (!p) {
        // Stored before Init runs, so a call to Instance made during the set-up gets this object
        // instead of building another.
        p = std::make_unique<QuelbyPlugin>();
        QYSDK::Init();
        p->Init();
    }
    return p.get();
}

void QuelbyPlugin::Init() {
    Obtain(quelbySDKAD);
    Obtain(quelbySDKPay);
    Obtain(quelbySDKUtil);
    Obtain(quelbySDKEvent);
    // With the login manager held, the listener and the parenting are already in place.
    if (quelbySDKInit) return;
    quelbySDKInit = QuelbyMoveBehaviourSingleton<QuelbySDKInit>::Instance();
    quelbySDKInit->SetInitSuccessListener(engine::Action<>(this, &QuelbyPlugin::InitSuccess));
    engine::Transform* parent = quelbySDKInit->transform();
    Under(quelbySDKUtil, parent);
    Under(quelbySDKPay, parent);
    Under(quelbySDKAD, parent);
    Under(quelbySDKEvent, parent);
}

void QuelbyPlugin::InitSuccess() {
    if (quelbySDKAD) quelbySDKAD->InitData();
    if (quelbySDKPay) quelbySDKPay->InitData();
    if (quelbySDKUtil) quelbySDKUtil->InitData();
    // The event set-up reads the configuration held by quelbySDKUtil, so it runs after that
    // manager's own.
    if (quelbySDKEvent) quelbySDKEvent->InitData();
}
