#pragma once
#include <memory>

#include "audio/SingleSoundObject.h"
#include "platform/audio/AudioClip.h"

// A sound object whose clip is a streamed file, loaded before it starts.
class StreamingSoundObject : public SingleSoundObject {
public:
    void Play(float delay, float fadeIn) override;
    bool IsFinish() override;
    bool WaitForLoading() const { return waitForLoading; }

private:
    void OnClipLoaded(std::shared_ptr<engine::AudioClip> clip, float delay, float fadeIn);
    bool waitForLoading = false;
};
