#pragma once
#include "platform/core/Component.h"

// A list item of the bat shop. Filled in with the screens.
class GUIScrollItem : public engine::Component {};
