#include "screens/GUIPopupManager.h"

void GUIPopupManager::ShowPopup(GUIPopupType, engine::Action<GUIControl*>, bool, bool, bool) {}
