/*
 * Implements the Android host's platform step, a blocking call into Java made before an already
 * finished task is returned.
 */
#include "host/AppHost/CommonAppHostAndroid.h"

#include "platform/android/FoundationLibrary.h"
#include "platform/android/JavaClass.h"

namespace Modules::Trellis {

CommonAppHostAndroid::CommonAppHostAndroid(std::shared_ptr<Ioc::IServiceContainer> container,
                                           std::shared_ptr<Ioc::IEventAggregator> aggregator,
                                           std::shared_ptr<Trellis::AppLifecycleDispatcher> dispatcher,
                                           std::shared_ptr<AppHostPluginsHub> hub)
    : CommonAppHost(std::move(container), std::move(aggregator), std::move(dispatcher), std::move(hub)) {}

// Defined here because the header only forward-declares JavaClass, and deleting through the
// unique_ptr needs the complete type.
CommonAppHostAndroid::~CommonAppHostAndroid() = default;

engine::Task<> CommonAppHostAndroid::RunAsyncImpl() {
    using engine::android::FoundationLibrary;
    // Kept in a member, so the wrapper outlives this call; another run replaces it.
    appHostClass = std::make_unique<engine::android::JavaClass>(FoundationLibrary::AppHostClass);
    appHostClass->CallStatic(FoundationLibrary::AppHostRunMethod);
    return engine::Task<>::CompletedTask();
}

}  // namespace Modules::Trellis
