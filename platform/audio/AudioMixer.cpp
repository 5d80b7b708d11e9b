/*
 * Mixes playing sources into one stereo block: the buffer is zeroed, each audible source adds its
 * resampled and panned samples, and the sum is clamped last. Fetching a clip's samples may decode
 * it on first use, so mixing belongs on the main thread.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"

namespace engine {
namespace {

// Left and right gains of a balance control: the centre keeps both sides
// whole, a side position silences the other side.
void PanGains(float pan, float& left, float& right) {
    // Pan 0.5 gives left 0.5 and right min(1, 1.5) = 1, so the nearer side is not boosted.
    left = std::min(1.0f, 1.0f - pan);
    right = std::min(1.0f, 1.0f + pan);
}

// One channel of the clip at a fractional frame; `next` is the frame the
// interpolation reads after `frame`, or -1 for silence past the end.
float Sample(const std::vector<float>& pcm, int channels, int channel, std::int64_t frame, std::int64_t next,
             float frac) {
    const float a = pcm[static_cast<std::size_t>(frame * channels + channel)];
    const float b = next >= 0 ? pcm[static_cast<std::size_t>(next * channels + channel)] : 0.0f;
    return a + (b - a) * frac;
}

void MixOne(const AudioSource& s, std::span<float> out, int sampleRate) {
    const AudioClip& clip = *s.clip();
    const std::vector<float>& pcm = clip.sampleData();
    const std::int64_t length = clip.samples();
    const int channels = clip.channels();
    // Sample() indexes without bounds checks, so a clip lacking a full set of decoded samples is
    // skipped here and stays silent.
    if (pcm.size() < static_cast<std::size_t>(length) * static_cast<std::size_t>(channels) || length <= 0) return;
    float gain = s.volume();
    if (const auto& group = s.outputAudioMixerGroup()) gain *= std::clamp(group->volume, 0.0f, 1.0f);
    if (gain <= 0.0f) return;
    float left = 0.0f, right = 0.0f;
    PanGains(s.panStereo(), left, right);
    left *= gain;
    right *= gain;

    // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz steps by 0.5; a
    // negative pitch steps backwards.
    const double step = static_cast<double>(s.pitch()) * clip.frequency() / sampleRate;
    const double len = static_cast<double>(length);
    double pos = s.playbackPosition();
    const std::size_t frames = out.size() / 2;
    for (std::size_t i = 0; i < frames; ++i, pos += step) {
        double p = pos;
        if (p < 0.0 || p >= len) {
            if (!s.loop()) break;
            // fmod keeps the sign: with 100 frames, -1.5 stays -1.5 and needs the length added to
            // reach 98.5.
            p = std::fmod(p, len);
            if (p < 0.0) p += len;
        }
        // Adding the length to a tiny negative remainder can round to the length itself; the min
        // keeps the index on the last frame.
        const auto frame = std::min(static_cast<std::int64_t>(p), length - 1);
        const float frac = static_cast<float>(p - static_cast<double>(frame));
        std::int64_t next = frame + 1;
        // A loop blends its last frame into its first, so the seam has no gap.
        if (next >= length) next = s.loop() ? 0 : -1;
        const float l = Sample(pcm, channels, 0, frame, next, frac);
        const float r = channels > 1 ? Sample(pcm, channels, 1, frame, next, frac) : l;
        out[2 * i] += l * left;
        out[2 * i + 1] += r * right;
    }
}

}  // namespace

void MixSources(std::span<AudioSource* const> sources, std::span<float> out, int sampleRate) {
    std::fill(out.begin(), out.end(), 0.0f);
    if (sampleRate <= 0) return;
    for (const AudioSource* s : sources) {
        if (!s || !s->isPlaying() || s->mute() || !s->clip()) continue;
        MixOne(*s, out, sampleRate);
    }
    // Clamped only after all sources are added, so the order of the sources does not decide what
    // gets clipped.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace engine
