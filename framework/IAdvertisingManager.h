/*
 * Declares what callers may ask of the advertising manager: to show, hide, lock and unlock adverts
 * by kind, drive an inactivity timer and subscribe to results. An implementation supplies the four
 * events and the GetServiceOfType hook, and the GetService template turns a C++ type into a call
 * of that hook. Foreign advertising types are only declared here, which keeps their headers out of
 * this one.
 */
#pragma once
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "host/TypeInfo.h"
#include "platform/core/AtomicEvent.h"

// The advert kinds and results are the advertising module's; declared here
// by their fixed underlying type so the contract needs nothing above it.
enum class AdModule : int;
// An enum with a fixed underlying type is complete once declared, so it can be passed by value
// here; its full definition has to keep int.
enum class AdActionResultType : int;

namespace Modules::General::Abstraction {
class AdAvailabilityParameter;
class AdPlacementModel;
class IAdvertisingAbTestData;
class IAdvertisingNecessaryInfo;
struct RewardedVideoPlacementSettings;
}  // namespace Modules::General::Abstraction

namespace Modules::Advertising {

class IAdvertisingService;

// The contract of the advertising manager, looked up through Services.
// Callbacks may be empty.
class IAdvertisingManager {
public:
    using ResultEvent = engine::AtomicEvent<AdModule, AdActionResultType>;
    using ClickEvent = engine::AtomicEvent<AdModule>;
    using Callback = engine::Action<AdActionResultType>;
    using Services = std::vector<std::shared_ptr<IAdvertisingService>>;
    using AbTestData = std::vector<std::shared_ptr<General::Abstraction::IAdvertisingAbTestData>>;
    using Rules = std::vector<std::shared_ptr<const General::Abstraction::AdAvailabilityParameter>>;
    using Placements = std::vector<General::Abstraction::AdPlacementModel>;

    virtual ~IAdvertisingManager() = default;

    virtual ResultEvent& OnAdRespond() = 0;
    virtual ResultEvent& OnAdShow() = 0;
    virtual ResultEvent& OnAdHide() = 0;
    virtual ClickEvent& OnAdClick() = 0;

    // Rules and placements may be null.
    virtual void Initialize(const Services& adServices,
                            std::shared_ptr<General::Abstraction::IAdvertisingNecessaryInfo> advertisingInfo,
                            const AbTestData& abTestData, const Rules* adAvailabilityParameters,
                            const Placements* advertisingPlacements) = 0;
    virtual void TryShowAdByModule(AdModule module, const std::string& adShowingPlacement, Callback callback) = 0;
    virtual void TryHideAdByModule(AdModule module, Callback callback) = 0;
    virtual bool IsAdModuleByPlacementAvailable(AdModule module, const std::string& placementName) = 0;
    // The result type is only declared here, which is enough for a pure virtual; callers and
    // implementers need its full definition.
    virtual General::Abstraction::RewardedVideoPlacementSettings GetPlacementSettings(const std::string& placement) = 0;
    // The caller supplies the elapsed time, so the timer relies on being called regularly.
    virtual void UpdateInactivityTimer(float deltaTime) = 0;
    virtual void ResetInactivityTimer() = 0;
    virtual void LockAd(AdModule adModule, const std::string& reason) = 0;
    virtual void UnlockAd(AdModule adModule, const std::string& reason) = 0;
    virtual bool IsSubscriptionShowing() const = 0;
    virtual void SetIsSubscriptionShowing(bool value) = 0;
    virtual bool IsFullScreenAdShowing() const = 0;

    // The started service of concrete type T, or null.
    template <class T>
    std::shared_ptr<T> GetService() {
        // The cast shares ownership with the hook's result and gives null when that object is not
        // a T.
        return std::dynamic_pointer_cast<T>(GetServiceOfType(typeid(T), typeid(T).name()));
    }

protected:
    // A member template cannot be virtual, so this plain hook carries the requested type at run
    // time.
    virtual std::shared_ptr<IAdvertisingService> GetServiceOfType(std::type_index type, const char* typeName) = 0;
};

// The tag's template argument brings this namespace into argument-dependent lookup, so the
// function has to stay beside the interface.
inline auto DescribeType(Modules::Trellis::TypeTag<IAdvertisingManager>) {
    return Modules::Trellis::TypeSpec<IAdvertisingManager>("Modules.Advertising", "IAdvertisingManager");
}

}  // namespace Modules::Advertising
