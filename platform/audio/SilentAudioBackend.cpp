/*
 * Moves each source's playback on by the step without mixing or outputting samples.
 */
#include "platform/audio/SilentAudioBackend.h"

#include "platform/audio/AudioSource.h"

namespace engine {

void SilentAudioBackend::Advance(std::span<AudioSource* const> sources, double seconds) {
    for (AudioSource* s : sources) s->AdvancePlayback(seconds);
}

}  // namespace engine
