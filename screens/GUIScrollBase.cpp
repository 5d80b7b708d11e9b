/*
 * Ties the row to the popup's pre-hide event while it is enabled and unties it when disabled.
 */
#include "screens/GUIScrollBase.h"

#include "screens/BitsChoosingPopup.h"

void GUIScrollBase::OnEnable() {
    BitsChoosingPopup::OnPrePopupHide() += {this, &GUIScrollBase::BitsChoosingPopup_OnPrePopupHide};
}

void GUIScrollBase::OnDisable() {
    BitsChoosingPopup::OnPrePopupHide() -= {this, &GUIScrollBase::BitsChoosingPopup_OnPrePopupHide};
}
