#pragma once
#include "platform/core/Component.h"

// A row of the bat choosing list: it clears its effects when the list starts hiding.
class GUIScrollBase : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    virtual void BitsChoosingPopup_OnPrePopupHide() = 0;
};
