/*
 * Declares one class with two roles: a step of the start-up queue, and the dialog interface that
 * other services call. The description functions below the class give the queue and the container
 * its name and the interface it is bound to. RemoteAvailabilityService, for example, asks for a
 * dialog through that interface when the application is disabled.
 */
#pragma once
#include "framework/ISystemPopupService.h"
#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"

namespace Modules::General {

// System dialogs through the native dialog bridge. Its queue start-up
// initialises the bridge, so no dialog can be asked for before that.
class SystemPopupService final : public Abstraction::ISystemPopupService,
                                 public ServicesInitialization::IInitializableService {
public:
    // Completes before it returns, and an empty completion callback is allowed.
    void InitilizeService(Trellis::Ioc::IServiceContainer& container, engine::Action<> onCompleteCallback,
                          ErrorCallback onErrorCallback) override;

    // Offers the user no button and takes no callback, so the caller learns nothing back from it.
    void ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                 const std::optional<std::string>& message) override;
    // Takes no handle, so a caller cannot say which dialog is meant.
    void HidePopupWithoutButtons() override;
    // The callback is taken by value and moved on to the bridge, so the caller need not keep its
    // own copy alive.
    void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                   engine::Action<> callback) override;
    // The second button is always bold.
    void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                 const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                 engine::Action<> firstButtonCallback, engine::Action<> secondButtonCallback,
                                 bool isVerticalLayout) override;
};

// The interface named here has to be a base of the class, and the queue attribute below names the
// same one; change them together.
inline auto DescribeType(Trellis::TypeTag<SystemPopupService>) {
    return Trellis::TypeSpec<SystemPopupService>("Modules.General", "SystemPopupService")
        .Implements<Abstraction::ISystemPopupService>();
}
inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<SystemPopupService>) {
    return InitializationQueue::InitQueueServiceAttribute(-300, Trellis::TypeOf<Abstraction::ISystemPopupService>(),
                                                          {});
}

}  // namespace Modules::General
