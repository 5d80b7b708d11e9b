#include "platform/audio/AudioClip.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

struct StreamInfo {
    std::int64_t samples = 0;
    int channels = 0;
    int frequency = 0;
    // WAVE only: where the sample data is and how it is coded.
    std::size_t dataOffset = 0;
    int format = 0;  // 1 integer PCM, 3 IEEE float
    int bits = 0;
};

// Clips read from the data folder, by name; a failed name stays null so it
// is reported once.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> g_loaded;

// Enough of a WAVE file for its headers (format, any list of tags, and the
// data chunk's own header) in all but odd files, which are read whole.
constexpr std::size_t kWavHeadBytes = 4096;
StaticReset reset_{"engine::AudioClip", [] { g_loaded.clear(); }};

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
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2/2.5, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2/2.5, II and III
    }};
    static constexpr std::array<std::array<int, 3>, 4> kRates{
        {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}}};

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

// `data` may be the front of a longer stream of `total` bytes: the sample
// count then comes from the whole stream's length, and false means the
// headers did not end within the front.
bool ParseWav(std::span<const std::uint8_t> data, StreamInfo& info, std::size_t total) {
    if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
        return false;
    std::size_t pos = 12;
    int blockAlign = 0;
    while (pos + 8 <= data.size()) {
        const std::uint8_t* chunk = data.data() + pos;
        const std::size_t size = ReadLE32(chunk + 4);
        const std::size_t bodyAvailable = total - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || data.size() - pos - 8 < 16) return false;
            info.format = ReadLE16(chunk + 8);
            info.channels = ReadLE16(chunk + 10);
            info.frequency = static_cast<int>(ReadLE32(chunk + 12));
            blockAlign = ReadLE16(chunk + 20);
            info.bits = ReadLE16(chunk + 22);
            // The extensible form names the real coding in its sub-format.
            if (info.format == 0xFFFE && size >= 26 && data.size() - pos - 8 >= 26) info.format = ReadLE16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (blockAlign <= 0 || info.frequency <= 0 || info.channels <= 0) return false;
            const std::size_t bytes = size < bodyAvailable ? size : bodyAvailable;
            info.samples = static_cast<std::int64_t>(bytes / std::size_t(blockAlign));
            info.dataOffset = pos + 8;
            return true;
        }
        pos += 8 + size + (size & 1);
    }
    return false;
}

bool ParseWav(std::span<const std::uint8_t> data, StreamInfo& info) { return ParseWav(data, info, data.size()); }

// The first `limit` bytes of a regular file (all of it when shorter), the
// whole file's size in `total`. Null when it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::size_t limit,
                                                       std::size_t* total = nullptr) {
    std::size_t size = 0;
    std::string error;
    auto text = ReadFileHead(path, limit, size, error);
    if (!text) return std::nullopt;
    if (total) *total = size;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

// Integer PCM of 8 (unsigned), 16, 24 or 32 bits, or 32/64-bit float, to
// floats; other codings give no samples (the clip then plays as silence).
std::vector<float> DecodeWav(std::span<const std::uint8_t> data, const StreamInfo& info) {
    const int bytesPer = info.bits / 8;
    const bool integer = info.format == 1 && (info.bits == 8 || info.bits == 16 || info.bits == 24 || info.bits == 32);
    const bool real = info.format == 3 && (info.bits == 32 || info.bits == 64);
    if (!integer && !real) return {};
    const std::size_t count = static_cast<std::size_t>(info.samples) * static_cast<std::size_t>(info.channels);
    if (info.dataOffset + count * std::size_t(bytesPer) > data.size()) return {};
    std::vector<float> out(count);
    const std::uint8_t* p = data.data() + info.dataOffset;
    for (std::size_t i = 0; i < count; ++i, p += bytesPer) {
        float v = 0.0f;
        if (real && info.bits == 32) {
            std::uint32_t bits = ReadLE32(p);
            std::memcpy(&v, &bits, 4);
        } else if (real) {
            std::uint64_t bits = std::uint64_t(ReadLE32(p)) | std::uint64_t(ReadLE32(p + 4)) << 32;
            double d = 0.0;
            std::memcpy(&d, &bits, 8);
            v = static_cast<float>(d);
        } else if (info.bits == 8) {
            v = (static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (info.bits == 16) {
            v = static_cast<std::int16_t>(ReadLE16(p)) / 32768.0f;
        } else if (info.bits == 24) {
            std::int32_t s = static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                                       std::uint32_t(p[2]) << 24) >>
                             8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(ReadLE32(p))) / 2147483648.0);
        }
        out[i] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
    }
    return out;
}

// MPEG audio to floats at the stream's own rate and channel count, made the
// clip's exact length (the decoder may drop the encoder's padding).
std::vector<float> DecodeMpeg(std::span<const std::uint8_t> data, std::int64_t samples, int channels, int frequency) {
    int error = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &error);
    if (!mh) return {};
    std::vector<float> out;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    mpg123_format_none(mh);
    const int layout = channels == 1 ? MPG123_MONO : MPG123_STEREO;
    if (mpg123_format(mh, frequency, layout, MPG123_ENC_FLOAT_32) == MPG123_OK && mpg123_open_feed(mh) == MPG123_OK &&
        mpg123_feed(mh, data.data(), data.size()) == MPG123_OK) {
        out.reserve(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels));
        std::array<float, 4096> chunk{};
        for (;;) {
            std::size_t bytes = 0;
            const int r = mpg123_read(mh, chunk.data(), sizeof chunk, &bytes);
            out.insert(out.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(bytes / sizeof(float)));
            if (r == MPG123_NEW_FORMAT) continue;
            if (r != MPG123_OK) break;
        }
        for (float& v : out) v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        out.resize(static_cast<std::size_t>(samples) * static_cast<std::size_t>(channels), 0.0f);
    }
    mpg123_delete(mh);
    return out;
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
    // Decoded on first use (sampleData); a WAVE's header is small enough to
    // check again then.
    clip->coding_ = info.dataOffset > 0 ? 1 : 2;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    if (auto it = g_loaded.find(name); it != g_loaded.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    const std::string key(name);
    if (!IsPlainFileName(name)) {
        Debug::LogError("Audio clip name '" + key + "' is not a plain file name");
    } else {
        const std::string base = Application::dataPath() + "/audio/" + key;
        bool found = false;
        for (auto [ext, type] : {std::pair{".wav", AudioType::WAV}, std::pair{".mp3", AudioType::MPEG}}) {
            const std::string path = base + ext;
            // A WAVE's headers give its length: the samples are read when
            // the clip is first mixed, so a start that reads a whole sound
            // library reads only the front of each file. A missing file or
            // one that is not a regular file is not this clip's.
            std::size_t total = 0;
            auto bytes = ReadFileBytes(path, type == AudioType::WAV ? kWavHeadBytes : SIZE_MAX, &total);
            if (!bytes) continue;
            found = true;
            StreamInfo info;
            if (type == AudioType::WAV && bytes->size() < total && ParseWav(*bytes, info, total)) {
                clip = Create(key, info.samples, info.channels, info.frequency);
                clip->coding_ = 1;
                clip->path_ = path;
                break;
            }
            if (bytes->size() < total) bytes = ReadFileBytes(path, SIZE_MAX);
            if (bytes) clip = FromBytes(key, *bytes, type);
            if (clip) break;
            Debug::LogError("Audio clip 'audio/" + key + ext + "' is not " +
                            (type == AudioType::WAV ? "WAVE" : "MPEG") + " audio");
        }
        if (!found) Debug::LogError("No audio clip '" + key + "' (audio/" + key + ".wav or .mp3)");
    }
    g_loaded.emplace(key, clip);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silent(double seconds) {
    constexpr int kRate = 44100;
    const double s = std::isfinite(seconds) && seconds > 0.0 ? seconds : 0.0;
    return Create("silent", static_cast<std::int64_t>(std::llround(s * kRate)), 1, kRate);
}

const std::vector<std::uint8_t>& AudioClip::encodedData() const {
    if (path_.empty()) return data_;
    auto bytes = ReadFileBytes(path_, SIZE_MAX);
    StreamInfo info;
    // The file may have changed since its headers were read: a clip keeps
    // the length it was made with, and plays what still fits it.
    if (bytes && ParseWav(*bytes, info) && info.channels == channels_ && info.frequency == frequency_) {
        data_ = std::move(*bytes);
    } else {
        Debug::LogError("Audio clip '" + path_ + "' can no longer be read as WAVE audio: it plays as silence");
    }
    path_.clear();
    return data_;
}

const std::vector<float>& AudioClip::sampleData() const {
    if (decoded_) return pcm_;
    decoded_ = true;
    encodedData();
    StreamInfo info;
    if (coding_ == 1 && ParseWav(data_, info)) {
        // Cut to the clip's length, should the file have grown.
        info.samples = std::min(info.samples, samples_);
        pcm_ = DecodeWav(data_, info);
        pcm_.resize(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_), 0.0f);
    } else if (coding_ == 2) {
        pcm_ = DecodeMpeg(data_, samples_, channels_, frequency_);
    }
    return pcm_;
}

bool AudioClip::SetData(std::span<const float> data, std::int64_t offsetSamples) {
    if (offsetSamples < 0) return false;
    sampleData();  // decoded first, so the written part is not decoded over later
    const std::size_t total = static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_);
    if (pcm_.size() != total) pcm_.assign(total, 0.0f);
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < data.size() && start + i < total; ++i) {
        pcm_[start + i] = std::isfinite(data[i]) ? std::clamp(data[i], -1.0f, 1.0f) : 0.0f;
    }
    return true;
}

bool AudioClip::GetData(std::span<float> out, std::int64_t offsetSamples) const {
    if (offsetSamples < 0) return false;
    const std::vector<float>& pcm = sampleData();
    const std::size_t start = static_cast<std::size_t>(offsetSamples) * static_cast<std::size_t>(channels_);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = start + i < pcm.size() ? pcm[start + i] : 0.0f;
    return true;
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

bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, std::string& error) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    if (j.is_object() && j.size() == 1) {
        if (auto it = j.find("clip"); it != j.end() && it->is_string()) {
            auto clip = AudioClip::Load(it->get<std::string>());
            if (!clip) {
                error = "no audio clip '" + it->get<std::string>() + "'";
                return false;
            }
            out = std::move(clip);
            return true;
        }
        if (auto it = j.find("silent"); it != j.end() && it->is_number()) {
            const double seconds = it->get<double>();
            if (!(seconds >= 0.0) || seconds > 3600.0) {
                error = "a silent clip lasts 0 to 3600 seconds";
                return false;
            }
            out = AudioClip::Silent(seconds);
            return true;
        }
    }
    error = "expected an audio clip: {\"clip\": \"name\"} or {\"silent\": seconds}";
    return false;
}

}  // namespace engine
