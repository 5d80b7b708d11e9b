/*
 * Reaches the attribution class without linking to it: the constructor looks the class up by name
 * and binds three of its static methods to delegates. The public methods then forward their
 * arguments through those delegates, testing each for emptiness first. Binding happens once, so a
 * class registered later is not picked up by an existing wrapper.
 */
#include "monetization/inapp/AppsFlyerWrapper.h"

#include "host/Reflection/ReflectionHelper.h"
#include "platform/core/Exceptions.h"

namespace Modules::General::InAppPurchase {

using Trellis::Reflection::BindingFlags;
using Trellis::Reflection::MemberRegistry;
using Trellis::Reflection::ReflectionHelper;

AppsFlyerReflectionWrapper::AppsFlyerReflectionWrapper(std::string_view className) {
    Trellis::Type type = MemberRegistry::FindType(className);
    if (!type) throw engine::InvalidOperationException(UnresolvedClassText);
    constexpr BindingFlags flags = BindingFlags::Public | BindingFlags::Static;
    // The signature to look for comes from the field's own type through decltype, so changing a
    // delegate field in the header also changes which method can bind.
    appId_ = ReflectionHelper::CreateDelegateToMethod<decltype(appId_)>(type, AppIdMethod, flags, false);
    logPurchase_ =
        ReflectionHelper::CreateDelegateToMethod<decltype(logPurchase_)>(type, LogPurchaseMethod, flags, false);
    logEvent_ = ReflectionHelper::CreateDelegateToMethod<decltype(logEvent_)>(type, LogEventMethod, flags, false);
}

// An unbound method gives empty text, which callers can't tell from a bound one that answered
// empty.
std::string AppsFlyerReflectionWrapper::AppId() { return appId_ ? appId_() : std::string(); }

void AppsFlyerReflectionWrapper::LogPurchase(const std::string& productId, const std::string& currencyCode,
                                             const std::string& price, const std::string& transactionId,
                                             const std::string& androidPurchaseDataJson,
                                             const std::string& androidPurchaseSignature) {
    if (logPurchase_) {
        logPurchase_(productId, currencyCode, price, transactionId, androidPurchaseDataJson, androidPurchaseSignature);
    }
}

void AppsFlyerReflectionWrapper::LogEvent(const std::string& eventName, const std::string& value) {
    if (logEvent_) logEvent_(eventName, value);
}

}  // namespace Modules::General::InAppPurchase
