#pragma once
#include "framework/SingletonBehaviour.h"

// The daily gift. Only what the proposals read so far.
class GiftManager : public SingletonBehaviour<GiftManager> {
public:
    virtual bool IsDailyGiftAvailable() const { return false; }
};
