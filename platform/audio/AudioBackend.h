#pragma once
#include <span>

namespace engine {

class AudioSource;

// The engine's audio output. Each frame it gets every live source and the
// real time that passed; it moves their playback on (and, for a device
// output, mixes them).
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void Advance(std::span<AudioSource* const> sources, double seconds) = 0;
};

}  // namespace engine
