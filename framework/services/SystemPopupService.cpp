/*
 * Forwards each dialog request to the static KXSystemPopupManager and keeps no state of its own.
 * The start-up step prepares that manager first, and only then reports completion to the queue.
 */
#include "framework/services/SystemPopupService.h"

#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/native/KXSystemPopupManager.h"

namespace Modules::General {

INIT_QUEUE_REGISTER_SERVICE(SystemPopupService);

void SystemPopupService::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback,
                                          ErrorCallback) {
    // Must come before the callback, since whoever is told of completion may ask for a dialog at
    // once. The error callback is unnamed because this step never reports a failure.
    KXSystemPopupManager::Initialize();
    if (onCompleteCallback) onCompleteCallback();
}

void SystemPopupService::ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                                 const std::optional<std::string>& message) {
    // Both texts are passed on as optionals, so an absent title stays distinct from an empty one.
    KXSystemPopupManager::ShowPopupWithoutButtons(title, message);
}

void SystemPopupService::HidePopupWithoutButtons() { KXSystemPopupManager::HidePopupWithoutButtons(); }

void SystemPopupService::ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                                   engine::Action<> callback) {
    KXSystemPopupManager::ShowPopUp(title, message, buttonTitle, std::move(callback));
}

void SystemPopupService::ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                                 const std::string& firstButtonTitle,
                                                 const std::string& secondButtonTitle,
                                                 engine::Action<> firstButtonCallback,
                                                 engine::Action<> secondButtonCallback, bool isVerticalLayout) {
    // Titles and callbacks keep the same order, first then second, so each button runs its own
    // action. The final true is the bold second button, which callers of this interface cannot
    // change.
    KXSystemPopupManager::ShowPopUpWithTwoButtons(title, message, firstButtonTitle, secondButtonTitle,
                                                  std::move(firstButtonCallback), std::move(secondButtonCallback),
                                                  isVerticalLayout, true);
}

}  // namespace Modules::General
