/*
 * Maps a dialog type to its texts through the two virtual accessors, so a derived class supplies
 * the texts and this choice stays in one place.
 */
#include "framework/abstraction/PrivacyPopupContentTexts.h"

#include "platform/core/Exceptions.h"

namespace Modules::General::Abstraction::Privacy {

const PopupContentTexts* PrivacyPopupContentTexts::OfType(SystemPopupType systemPopupType) const {
    switch (systemPopupType) {
        case SystemPopupType::None:
            return nullptr;
        case SystemPopupType::First:
            // Points at the accessor's own object; the caller does not own it.
            return &FirstSystemPopupContentTexts();
        case SystemPopupType::Second:
            return &SecondSystemPopupContentTexts();
    }
    // Reached only by a number cast to the enumeration that matches none of its values.
    throw engine::ArgumentOutOfRangeException(
        "Specified argument was out of the range of valid values. (Parameter 'systemPopupType')");
}

}  // namespace Modules::General::Abstraction::Privacy
