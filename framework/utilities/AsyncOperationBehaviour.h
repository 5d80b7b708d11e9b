#pragma once
#include "platform/core/Component.h"

// The hidden, persistent host of AsyncOperationExtension's routines. It has
// no behaviour of its own.
class AsyncOperationBehaviour : public engine::Component {};
