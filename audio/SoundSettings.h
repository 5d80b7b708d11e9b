#pragma once
#include "audio/SoundObject.h"

// A sound object that is never played: its parameters are the template
// copied onto sound objects as they start.
class SoundSettings : public SoundObject {};

// A scene component that does nothing; it marks where sound settings live.
class SoundsSettings : public engine::Component {};
