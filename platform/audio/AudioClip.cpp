#include "platform/audio/AudioClip.h"

#include <array>
#include <cstring>

namespace engine {
namespace {

struct StreamInfo {
    std::int64_t samples = 0;
    int channels = 0;
    int frequency = 0;
};

std::uint32_t ReadLE32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadLE16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// [SECTION] MPEG audio frames

struct FrameHeader {
    int length = 0;  // bytes, header included
    int samples = 0;
    int frequency = 0;
    int channels = 0;
};

bool ParseFrameHeader(const std::uint8_t* p, std::size_t available, FrameHeader& out) {
    if (available < 4 || p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    const int version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return false;

    static constexpr std::array<std::array<int, 15>, 5> kBitrates{{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // 2/2.5, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // 2/2.5, II and III
    }};
    static constexpr std::array<std::array<int, 3>, 4> kRates{{
        {11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}}};

    const bool mpeg1 = version == 3;
    const int layerNumber = 4 - layer;  // 1, 2 or 3
    const int table = mpeg1 ? layerNumber - 1 : (layerNumber == 1 ? 3 : 4);
    const int bitrate = kBitrates[table][bitrateIndex] * 1000;
    const int frequency = kRates[version][rateIndex];

    if (layerNumber == 1) {
        out.samples = 384;
        out.length = (12 * bitrate / frequency + padding) * 4;
    } else {
        out.samples = (layerNumber == 3 && !mpeg1) ? 576 : 1152;
        out.length = out.samples / 8 * bitrate / frequency + padding;
    }
    out.frequency = frequency;
    out.channels = (p[3] >> 6) == 3 ? 1 : 2;
    return out.length > 4;
}

bool ParseMpeg(std::span<const std::uint8_t> data, StreamInfo& info) {
    std::size_t pos = 0;
    // An ID3v2 tag in front: its size is four 7-bit bytes.
    if (data.size() >= 10 && std::memcmp(data.data(), "ID3", 3) == 0) {
        const std::size_t size = std::size_t(data[6] & 0x7F) << 21 | std::size_t(data[7] & 0x7F) << 14 |
                                 std::size_t(data[8] & 0x7F) << 7 | std::size_t(data[9] & 0x7F);
        pos = 10 + size + ((data[5] & 0x10) ? 10 : 0);
    }
    int frames = 0;
    FrameHeader h;
    while (pos < data.size()) {
        if (!ParseFrameHeader(data.data() + pos, data.size() - pos, h)) break;
        if (frames == 0) {
            info.frequency = h.frequency;
            info.channels = h.channels;
        } else if (h.frequency != info.frequency) {
            break;
        }
        if (pos + std::size_t(h.length) > data.size()) break;  // a cut-off last frame
        info.samples += h.samples;
        pos += std::size_t(h.length);
        ++frames;
    }
    if (frames == 0) return false;
    // Random bytes may look like one header; a real stream's frames run on to
    // its end or to a trailing tag.
    const bool reachedEnd = pos >= data.size() || (data.size() - pos >= 3 && std::memcmp(&data[pos], "TAG", 3) == 0);
    return frames >= 2 || reachedEnd;
}

// [SECTION] RIFF WAVE

bool ParseWav(std::span<const std::uint8_t> data, StreamInfo& info) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return false;
    std::size_t pos = 12;
    int blockAlign = 0;
    while (pos + 8 <= data.size()) {
        const std::uint8_t* chunk = data.data() + pos;
        const std::size_t size = ReadLE32(chunk + 4);
        const std::size_t bodyAvailable = data.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || bodyAvailable < 16) return false;
            info.channels = ReadLE16(chunk + 10);
            info.frequency = static_cast<int>(ReadLE32(chunk + 12));
            blockAlign = ReadLE16(chunk + 20);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (blockAlign <= 0 || info.frequency <= 0 || info.channels <= 0) return false;
            const std::size_t bytes = size < bodyAvailable ? size : bodyAvailable;
            info.samples = static_cast<std::int64_t>(bytes / std::size_t(blockAlign));
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    return false;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::int64_t samples, int channels, int frequency,
                                             bool stream) {
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->samples_ = samples > 0 ? samples : 0;
    clip->channels_ = channels > 0 ? channels : 1;
    clip->frequency_ = frequency > 0 ? frequency : 44100;
    clip->loadType_ = stream ? AudioClipLoadType::Streaming : AudioClipLoadType::DecompressOnLoad;
    clip->loadState_ = AudioDataLoadState::Loaded;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, std::span<const std::uint8_t> bytes, AudioType type,
                                                bool stream, bool threeD) {
    StreamInfo info;
    bool ok = false;
    if (type == AudioType::MPEG || type == AudioType::Unknown) ok = ParseMpeg(bytes, info);
    if (!ok && (type == AudioType::WAV || type == AudioType::Unknown)) ok = ParseWav(bytes, info = StreamInfo{});
    if (!ok) return nullptr;
    auto clip = Create(std::move(name), info.samples, info.channels, info.frequency, stream);
    clip->threeD_ = threeD;
    clip->data_.assign(bytes.begin(), bytes.end());
    return clip;
}

float AudioClip::length() const { return static_cast<float>(lengthAsDouble()); }
double AudioClip::lengthAsDouble() const { return static_cast<double>(samples_) / frequency_; }

bool AudioClip::LoadAudioData() {
    loadState_ = AudioDataLoadState::Loaded;
    return true;
}

bool AudioClip::UnloadAudioData() {
    loadState_ = AudioDataLoadState::Unloaded;
    return true;
}

const char* ToString(AudioDataLoadState state) {
    switch (state) {
        case AudioDataLoadState::Unloaded: return "Unloaded";
        case AudioDataLoadState::Loading: return "Loading";
        case AudioDataLoadState::Loaded: return "Loaded";
        case AudioDataLoadState::Failed: return "Failed";
    }
    return "Unloaded";
}

}  // namespace engine
