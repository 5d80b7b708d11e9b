#pragma once
#include "platform/core/Component.h"

// The bear. Filled in with the flight core.
class BeatingCharacter : public engine::Component {};
