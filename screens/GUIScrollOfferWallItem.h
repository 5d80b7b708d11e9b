#pragma once
#include "platform/core/Component.h"

// The offer-wall list item of the bat shop. Filled in with the screens.
class GUIScrollOfferWallItem : public engine::Component {};
