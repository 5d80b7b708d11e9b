#pragma once
#include "screens/GUIScrollItem.h"

// The row of the bat every player holds.
class GUIScrollDefaultItem : public GUIScrollItem {
public:
    bool IsAvailable() override { return true; }
};
