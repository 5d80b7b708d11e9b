#include "platform/audio/SdlAudioBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"

namespace engine {
namespace {

constexpr int kRate = 48000;
// Kept queued ahead of the device so a late frame does not click; a queue
// longer than the most is dropped (after a stall) to keep the delay short.
constexpr double kLeadSeconds = 0.05;
constexpr double kMostQueuedSeconds = 0.25;
constexpr std::uint32_t kBytesPerFrame = 2 * sizeof(float);

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = std::string("sound cannot start: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;  // samples are queued from the frame loop
    SDL_AudioSpec have{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        if (why) *why = std::string("no sound output: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(device, kRate));
    std::vector<float> lead(static_cast<std::size_t>(kLeadSeconds * kRate) * 2, 0.0f);
    SDL_QueueAudio(device, lead.data(), static_cast<Uint32>(lead.size() * sizeof(float)));
    SDL_PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::uint32_t SdlAudioBackend::queuedFrames() const { return SDL_GetQueuedAudioSize(device_) / kBytesPerFrame; }

void SdlAudioBackend::Advance(std::span<AudioSource* const> sources, double seconds) {
    if (seconds > 0.0) {
        const double exact = seconds * rate_ + carry_;
        auto frames = static_cast<std::size_t>(std::floor(exact));
        carry_ = exact - static_cast<double>(frames);
        // After a long stall only the latest stretch is worth hearing.
        frames = std::min(frames, static_cast<std::size_t>(kMostQueuedSeconds * rate_));
        if (queuedFrames() > static_cast<std::uint32_t>(kMostQueuedSeconds * rate_)) SDL_ClearQueuedAudio(device_);
        if (frames > 0) {
            buffer_.resize(frames * 2);
            MixSources(sources, buffer_, rate_);
            SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
        }
    }
    for (AudioSource* s : sources) s->AdvancePlayback(seconds);
}

}  // namespace engine
