#pragma once
#include "platform/core/Event.h"

// The new-bat popup. Only its claim event so far.
class BitPopup {
public:
    static engine::Event<>& OnBitReceived();
};
