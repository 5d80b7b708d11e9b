/*
 * A gate in the start-up queue that lets the application through unless an A/B record says
 * otherwise. It finishes within the call, through either the completion or the error callback.
 */
#include "framework/services/RemoteAvailabilityService.h"

#include "framework/CustomDebug.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/services/RemoteAvailabilityAbTestData.h"

namespace Modules::General {

INIT_QUEUE_REGISTER_SERVICE(RemoteAvailabilityService);

void RemoteAvailabilityService::InitilizeService(Trellis::Ioc::IServiceContainer& container,
                                                 engine::Action<> onCompleteCallback, ErrorCallback onErrorCallback) {
    auto abTests = Trellis::Ioc::ServiceProviderExtension::GetService<Abstraction::IAbTestService>(container);
    auto data = abTests ? abTests->GetTestData<Abstraction::RemoteAvailabilityAbTestData>() : nullptr;
    // Only a record that is present and disabled stops the start-up; a missing service or missing
    // record counts as enabled.
    if (data && !data->IsApplicationEnabled()) {
        // The dialog is optional: without a popup service the failure is still logged and
        // reported.
        if (auto popups = Services::SystemPopupService()) {
            popups->ShowPopupWithoutButtons(std::string("Error"),
                                            std::string("Sorry, this game is unavailable in your country"));
        }
        CustomDebug::LogError("Application is not allowed to run");
        if (onErrorCallback) onErrorCallback(this, ServicesInitialization::InitializationStatus::Failed);
        return;
    }
    CustomDebug::Log("Application is allowed to run");
    if (onCompleteCallback) onCompleteCallback();
}

}  // namespace Modules::General
