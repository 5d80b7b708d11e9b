/*
 * Gives static access to one container, for both registering services and finding them.
 * Registration starts a builder on the container, binds it to the interface and then picks a
 * lifetime; the CreateServiceSingleton and CreateServiceScoped helpers run that whole chain in one
 * call. Lookup has two paths: the GetService templates ask the container on each call, while the
 * named getters remember what they found. Code that must notice a later binding therefore uses
 * GetService. The type descriptions at the end connect Scheduler with its interface.
 */
#pragma once
#include <memory>
#include <optional>
#include <type_traits>

#include "framework/IAbTestService.h"
#include "framework/IAdvertisingManager.h"
#include "framework/IAdvertisingManagerSettings.h"
#include "framework/IAnalyticsManager.h"
#include "framework/IAnalyticsManagerSettings.h"
#include "framework/IAnalyticsProcessor.h"
#include "framework/IAtTrackingManager.h"
#include "framework/IEventsSamplingService.h"
#include "framework/INotificationManager.h"
#include "framework/IPrivacyManager.h"
#include "framework/IScheduler.h"
#include "framework/ISoundManager.h"
#include "framework/IStatisticsManager.h"
#include "framework/ISystemPopupService.h"
#include "framework/Scheduler.h"
#include "host/Ioc/EngineFluentDescriptor.h"
#include "host/Ioc/ServiceFluentDescriptor.h"
#include "host/Ioc/ServiceProviderExtension.h"

namespace Modules::General {

// The process-wide access point to one service container: services are
// looked up by interface and the framework's start-up registers into it.
// The typed getters keep the first service they find.
class Services {
public:
    static Trellis::Ioc::IServiceContainer& Container();

    // The service bound last to T, or null.
    template <class T>
    static std::shared_ptr<T> GetService() {
        // A missing service is an ordinary result here, so callers check for null;
        // GetRequiredService is for callers that cannot go on without it.
        return Trellis::Ioc::ServiceProviderExtension::GetService<T>(Container());
    }
    // Throws InvalidOperationException "There is no service of type '{0}'."
    template <class T>
    static std::shared_ptr<T> GetRequiredService() {
        return Trellis::Ioc::ServiceProviderExtension::GetRequiredService<T>(Container());
    }

    // Builders bound to TInterface, not yet applied.
    template <class TInterface, class TService>
    static Trellis::Ioc::ServiceFluentDescriptorOf<TService> CreateService() {
        // The builder is made for the concrete type and bound to the interface afterwards, so
        // lookups by TInterface lead to a TService.
        auto builder = Trellis::Ioc::ServiceFluentDescriptorExtensions::CreateService<TService>(Container());
        builder.template BindTo<TInterface>();
        return builder;
    }
    // Takes an object that already exists. An argument of type shared_ptr<TService> matches this
    // overload exactly, so it skips the cast made by the overload for shared_ptr<TInterface>.
    template <class TInterface, class TService>
    static Trellis::Ioc::ServiceFluentDescriptorOf<TService> CreateService(std::shared_ptr<TService> instance) {
        auto builder = Trellis::Ioc::ServiceFluentDescriptorExtensions::CreateService<TService>(Container());
        // The builder takes over this reference to the object; the caller's other shared_ptr
        // copies stay valid.
        builder.SetImplementationInstance(std::move(instance));
        builder.template BindTo<TInterface>();
        return builder;
    }
    // None when the instance is not a TService.
    template <class TInterface, class TService>
    requires(!std::is_same_v<TInterface, TService>) static std::optional<
        Trellis::Ioc::ServiceFluentDescriptorOf<TService>> CreateService(std::shared_ptr<TInterface> instance) {
        // The cast checks the real type at run time. A null instance also comes out null and gives
        // nullopt. The requires clause drops this overload when both types are the same, since the
        // two signatures would then be identical.
        auto typed = std::dynamic_pointer_cast<TService>(std::move(instance));
        if (!typed) return std::nullopt;
        // The pointer is now a shared_ptr<TService>, so this picks the overload above and does not
        // call itself.
        return CreateService<TInterface, TService>(std::move(typed));
    }

    // The lifetime is the last step of the chain. Callers that need to set more on the builder use
    // CreateService and choose the lifetime themselves.
    template <class TInterface, class TService>
    static void CreateServiceSingleton() {
        CreateService<TInterface, TService>().AsSingleton();
    }
    template <class TInterface, class TService>
    static void CreateServiceScoped() {
        CreateService<TInterface, TService>().AsScoped();
    }
    template <class TInterface, class TService>
    static void CreateServiceSingleton(std::shared_ptr<TService> instance) {
        CreateService<TInterface, TService>(std::move(instance)).AsSingleton();
    }
    // Registers nothing, silently, when the instance is not a TService.
    template <class TInterface, class TService>
    requires(!std::is_same_v<TInterface, TService>) static void CreateServiceSingleton(
        std::shared_ptr<TInterface> instance) {
        // The optional is empty after a failed cast, so the lifetime step is skipped. A caller
        // that has to know about the mismatch calls CreateService and tests its result.
        if (auto builder = CreateService<TInterface, TService>(std::move(instance))) builder->AsSingleton();
    }

    // Binds no interface here; the caller does that on the returned builder.
    template <class T>
    static Trellis::Ioc::EngineFluentDescriptor<T> CreateEngineService() {
        return Trellis::Ioc::EngineFluentDescriptorExtensions::CreateEngineService<T>(Container());
    }
    // The scene component itself, bound to TInterface; not yet applied.
    template <class TInterface, class TService>
    static Trellis::Ioc::EngineFluentDescriptor<TService> CreateEngineService(TService* instance) {
        // Called with no argument, so this is the one-parameter template above.
        auto builder = CreateEngineService<TService>();
        builder.template BindTo<TInterface>();
        // These settings go together: creation on demand is turned off and the given component is
        // set as the one to use.
        builder.SetInstantiateOnDemand(false);
        builder.SetImplementationInstance(instance);
        builder.SetUseInstance();
        return builder;
    }

    // The getters from here on return null while nothing is bound to their interface and look
    // again on the next call. Once found, a service stays in its slot.
    static std::shared_ptr<Advertising::IAdvertisingManager> AdvertisingManager();
    static std::shared_ptr<Sound::ISoundManager> SoundManager();
    static std::shared_ptr<Abstraction::IAbTestService> AbTestService();
    static std::shared_ptr<Advertising::IAdvertisingManagerSettings> AdvertisingManagerSettings();
    static std::shared_ptr<Abstraction::IStatisticsManager> StatisticsManager();
    static std::shared_ptr<Abstraction::IAtTrackingManager> AtTrackingManager();
    static std::shared_ptr<Analytics::IAnalyticsManager> AnalyticsManager();
    static std::shared_ptr<Analytics::IAnalyticsProcessor> AnalyticsProcessor();
    static std::shared_ptr<Analytics::IAnalyticsManagerSettings> AnalyticsManagerSettings();
    static std::shared_ptr<Notification::INotificationManager> NotificationManager();
    static std::shared_ptr<Abstraction::IPrivacyManager> PrivacyManager();
    static std::shared_ptr<Abstraction::ISystemPopupService> SystemPopupService();
    static std::shared_ptr<Abstraction::IEventsSamplingService> EventsSamplingService();
};

// The scheduler's registrations, so the locator can hand it out.
namespace Abstraction {
// Stands in the namespace of the type it describes, because argument-dependent lookup on
// TypeTag<IScheduler> searches there.
inline auto DescribeType(Trellis::TypeTag<IScheduler>) {
    return Trellis::TypeSpec<IScheduler>("Modules.General.Abstraction", "IScheduler");
}
}  // namespace Abstraction
// Implements records the link to IScheduler in the type description, next to the C++ inheritance.
inline auto DescribeType(Trellis::TypeTag<Scheduler>) {
    return Trellis::TypeSpec<Scheduler>("Modules.General", "Scheduler").Implements<Abstraction::IScheduler>();
}

}  // namespace Modules::General
