#pragma once
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"

namespace Modules::General::InAppPurchase {

// The attribution service as the store sees it.
class IAppsFlyerWrapper {
public:
    virtual ~IAppsFlyerWrapper() = default;
    // The attribution service's user id.
    virtual std::string AppId() = 0;
    virtual void LogPurchase(const std::string& productId, const std::string& currencyCode, const std::string& price,
                             const std::string& transactionId, const std::string& androidPurchaseDataJson,
                             const std::string& androidPurchaseSignature) = 0;
    virtual void LogEvent(const std::string& eventName, const std::string& value) = 0;
};

// Binds the attribution class's public static methods by name through the
// member registry. A class that is not registered throws
// InvalidOperationException with UnresolvedClassText; a method that is not
// there does nothing (AppId answers empty text).
class AppsFlyerReflectionWrapper final : public IAppsFlyerWrapper {
public:
    static constexpr const char* DefaultClassName = "Modules.AppsFlyer.KXAppsFlyerManager, Modules.AppsFlyer";
    static constexpr const char* UnresolvedClassText = "Failed to resolve class Modules.AppsFlyer.";
    static constexpr const char* AppIdMethod = "KXAppsFlyerGetAppsFlyerUID";
    static constexpr const char* LogPurchaseMethod = "LogPurchase";
    static constexpr const char* LogEventMethod = "LogEvent";

    explicit AppsFlyerReflectionWrapper(std::string_view className = DefaultClassName);

    std::string AppId() override;
    void LogPurchase(const std::string& productId, const std::string& currencyCode, const std::string& price,
                     const std::string& transactionId, const std::string& androidPurchaseDataJson,
                     const std::string& androidPurchaseSignature) override;
    void LogEvent(const std::string& eventName, const std::string& value) override;

private:
    engine::Func<std::string()> appId_;
    engine::Func<void(std::string, std::string, std::string, std::string, std::string, std::string)> logPurchase_;
    engine::Func<void(std::string, std::string)> logEvent_;
};

// Serves when no attribution class is present.
class AppsFlyerDummyWrapper final : public IAppsFlyerWrapper {
public:
    static constexpr const char* DummyAppId = "0123456789";
    std::string AppId() override { return DummyAppId; }
    void LogPurchase(const std::string&, const std::string&, const std::string&, const std::string&, const std::string&,
                     const std::string&) override {}
    void LogEvent(const std::string&, const std::string&) override {}
};

}  // namespace Modules::General::InAppPurchase
