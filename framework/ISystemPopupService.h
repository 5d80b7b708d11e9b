/*
 * Shows platform dialogs of two kinds: one without buttons, which code has to take down itself,
 * and ones whose buttons answer through callbacks. A call to ShowPopupWithoutButtons needs a later
 * HidePopupWithoutButtons, or the dialog stays in the user's way.
 */
#pragma once
#include <optional>
#include <string>

#include "host/TypeInfo.h"
#include "platform/core/Delegate.h"

namespace Modules::General::Abstraction {

// The platform's own dialogs (not the game's GUI popups), for services.
class ISystemPopupService {
public:
    virtual ~ISystemPopupService() = default;

    // A dialog the user cannot close.
    virtual void ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                         const std::optional<std::string>& message) = 0;
    // Takes no handle, so a caller cannot say which dialog it means.
    virtual void HidePopupWithoutButtons() = 0;
    virtual void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                           engine::Action<> callback) = 0;
    // Titles and callbacks run in the same order, first then second; swapping two of them still
    // compiles.
    virtual void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                         const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                         engine::Action<> firstButtonCallback, engine::Action<> secondButtonCallback,
                                         bool isVerticalLayout) = 0;
};

inline auto DescribeType(Modules::Trellis::TypeTag<ISystemPopupService>) {
    return Modules::Trellis::TypeSpec<ISystemPopupService>("Modules.General.Abstraction", "ISystemPopupService");
}

}  // namespace Modules::General::Abstraction
