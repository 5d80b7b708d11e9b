#pragma once
#include "platform/audio/AudioBackend.h"

namespace engine {

// The headless output: plays silence and keeps every source's time.
class SilentAudioBackend : public AudioBackend {
public:
    void Advance(std::span<AudioSource* const> sources, double seconds) override;
};

}  // namespace engine
