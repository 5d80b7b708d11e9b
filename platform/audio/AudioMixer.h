#pragma once
#include <span>

namespace engine {

class AudioSource;

// Renders what the sources sound like from their current positions on:
// `out` is interleaved stereo at `sampleRate` Hz, overwritten with the sum of
// every playing source (gain = volume x mixer group volume, muted sources
// silent), each read at its pitch with linear interpolation, panned by its
// stereo pan and wrapped at the clip's end when looping. A non-looping source
// falls silent at its clip's end. The sources are not changed; the caller
// moves them on afterwards (AudioSource::AdvancePlayback) by the same time.
// The sum is clipped to -1..1.
void MixSources(std::span<AudioSource* const> sources, std::span<float> out, int sampleRate);

}  // namespace engine
