#pragma once
#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "screens/GUIPopupType.h"

class GUIControl;

// The popup queue. Only the request so far: it shows nothing yet.
class GUIPopupManager : public SingletonBehaviour<GUIPopupManager> {
public:
    void ShowPopup(GUIPopupType popupType, engine::Action<GUIControl*> onFinished = nullptr,
                   bool isOverlayedPopup = false, bool isDuplicationAllowed = true, bool isImmediately = false);
};
