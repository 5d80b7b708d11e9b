#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class AudioSource;

// Keeps the live audio sources and, at the start of every frame (after time
// has advanced), hands them to the back end with the frame's unscaled step.
// The silent back end is the default. Main thread only.
class AudioSystem {
public:
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
    static AudioBackend& backend();
    static const std::vector<AudioSource*>& sources();

    // Sources register themselves when they wake and leave when destroyed.
    static void Register(AudioSource* source);
    static void Unregister(AudioSource* source);
};

}  // namespace engine
