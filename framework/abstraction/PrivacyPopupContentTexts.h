#pragma once
#include "framework/abstraction/PopupContentTexts.h"
#include "platform/core/Event.h"

namespace Modules::General::Abstraction::Privacy {

enum class SystemPopupType : int { None = 0, First = 1, Second = 2 };

class IPrivacyPopupContentTexts {
public:
    virtual ~IPrivacyPopupContentTexts() = default;
    virtual engine::Event<>& OnSystemPopupsContentTextsChanged() = 0;
    virtual const PopupContentTexts& FirstSystemPopupContentTexts() const = 0;
    virtual const PopupContentTexts& SecondSystemPopupContentTexts() const = 0;
    // None gives null; a value outside the enumeration throws
    // ArgumentOutOfRangeException for "systemPopupType".
    virtual const PopupContentTexts* OfType(SystemPopupType systemPopupType) const = 0;
};

// The texts of the two privacy dialogs, as a privacy module provides them.
class PrivacyPopupContentTexts : public IPrivacyPopupContentTexts {
public:
    engine::Event<>& OnSystemPopupsContentTextsChanged() override { return onSystemPopupsContentTextsChanged; }
    const PopupContentTexts* OfType(SystemPopupType systemPopupType) const override;

private:
    engine::Event<> onSystemPopupsContentTextsChanged;
};

}  // namespace Modules::General::Abstraction::Privacy
