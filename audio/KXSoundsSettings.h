#pragma once
#include "framework/ScriptableSingleton.h"

// The streamed-clip cache's budget.
class KXSoundsSettings : public ScriptableSingleton<KXSoundsSettings> {
public:
    float maxBufferSize = 10.0f;     // MB the cache may hold before it unloads
    float clipsSizeToUnload = 5.0f;  // MB to free in one unload pass
    float delayToUnloadClip = 0.5f;  // seconds between two clips' destruction

    float MaxBufferSize() const { return maxBufferSize; }
    float ClipsSizeToUnload() const { return clipsSizeToUnload; }
    float DelayToUnloadClip() const { return delayToUnloadClip; }

    template <class V>
    void Fields(V& v) {
        v("maxBufferSize", maxBufferSize);
        v("clipsSizeToUnload", clipsSizeToUnload);
        v("delayToUnloadClip", delayToUnloadClip);
    }
};
