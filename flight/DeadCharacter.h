#pragma once
#include "platform/core/Component.h"

// A dead penguin of an earlier run lying on the course. Filled in with the flight core.
class DeadCharacter : public engine::Component {};
