#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// Sound a person hears: each frame the playing sources are mixed
// (MixSources) for the frame's real time and queued on SDL's default audio
// output, then moved on as the silent back end would. Used beside a window;
// headless runs keep the silent back end.
class SdlAudioBackend : public AudioBackend {
public:
    // Opens the default output device (48 kHz stereo floats). Null, with the
    // reason in `why`, when there is no usable audio device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string* why = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Advance(std::span<AudioSource* const> sources, double seconds) override;

    int sampleRate() const { return rate_; }
    // Sample frames queued and not yet played.
    std::uint32_t queuedFrames() const;

private:
    SdlAudioBackend(std::uint32_t device, int rate) : device_(device), rate_(rate) {}

    std::uint32_t device_;
    int rate_;
    double carry_ = 0.0;  // fractions of a frame left over from earlier steps
    std::vector<float> buffer_;
};

}  // namespace engine
