#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EnumNames.h"

namespace engine {

enum class AudioDataLoadState : int { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };
enum class AudioClipLoadType : int { DecompressOnLoad = 0, CompressedInMemory = 1, Streaming = 2 };
enum class AudioType : int { Unknown = 0, WAV = 20, MPEG = 13 };

inline std::span<const EnumEntry<AudioDataLoadState>> EnumNames(AudioDataLoadState) {
    static constexpr EnumEntry<AudioDataLoadState> names[] = {{AudioDataLoadState::Unloaded, "Unloaded"},
                                                              {AudioDataLoadState::Loading, "Loading"},
                                                              {AudioDataLoadState::Loaded, "Loaded"},
                                                              {AudioDataLoadState::Failed, "Failed"}};
    return names;
}
inline std::span<const EnumEntry<AudioClipLoadType>> EnumNames(AudioClipLoadType) {
    static constexpr EnumEntry<AudioClipLoadType> names[] = {
        {AudioClipLoadType::DecompressOnLoad, "DecompressOnLoad"},
        {AudioClipLoadType::CompressedInMemory, "CompressedInMemory"},
        {AudioClipLoadType::Streaming, "Streaming"}};
    return names;
}
inline std::span<const EnumEntry<AudioType>> EnumNames(AudioType) {
    static constexpr EnumEntry<AudioType> names[] = {
        {AudioType::Unknown, "Unknown"}, {AudioType::WAV, "WAV"}, {AudioType::MPEG, "MPEG"}};
    return names;
}

// A piece of sound: its name, length and whether its data is loaded. The
// engine keeps the encoded bytes it was made from and the decoded samples an
// output mixes (from WAVE PCM, MPEG audio, or SetData). A clip made by
// length only plays as silence.
class AudioClip {
public:
    // The clip <dataPath>/audio/<name>.wav (or .mp3), read once and then
    // shared until the engine's static state is reset; of a WAVE file only
    // the headers, its samples when first used. Null, with an error logged
    // once, when the name is not a plain file name or no file reads as
    // audio.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    // A clip of silence `seconds` long (44.1 kHz, mono).
    static std::shared_ptr<AudioClip> Silent(double seconds);

    // A clip of `samples` sample frames at `frequency` Hz, its data loaded.
    static std::shared_ptr<AudioClip> Create(std::string name, std::int64_t samples, int channels, int frequency,
                                             bool stream = false);
    // A clip made from encoded bytes (MPEG layer III or RIFF WAVE); the length
    // comes from the stream's headers. Null when the bytes are not audio of
    // that type (Unknown tries both).
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes, AudioType type,
                                                bool stream = false, bool threeD = false);

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // Seconds.
    float length() const;
    double lengthAsDouble() const;
    std::int64_t samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    AudioClipLoadType loadType() const { return loadType_; }
    bool isStreamed() const { return loadType_ == AudioClipLoadType::Streaming; }
    bool is3D() const { return threeD_; }
    AudioDataLoadState loadState() const { return loadState_; }
    // Encoded bytes the clip was made from (empty for Create clips). A clip
    // loaded from a WAVE file reads them on first use. Main thread.
    const std::vector<std::uint8_t>& encodedData() const;

    // Decoded samples, interleaved by channel, -1..1; empty when the clip has
    // none (it then plays as silence). Encoded clips are decoded on first
    // use, so runs that never mix never pay for it. Main thread.
    const std::vector<float>& sampleData() const;
    // Writes interleaved samples from sample frame `offsetSamples` on; data
    // past the clip's end is cut off. False for a negative offset.
    bool SetData(std::span<const float> data, std::int64_t offsetSamples);
    // Reads interleaved samples from `offsetSamples` on into `out`; silence
    // where the clip has no samples. False for a negative offset.
    bool GetData(std::span<float> out, std::int64_t offsetSamples) const;

    // The silent back end has nothing to decode: loading and unloading only
    // move the load state; the bytes stay as the clip's source.
    bool LoadAudioData();
    bool UnloadAudioData();

private:
    AudioClip() = default;

    std::string name_;
    std::int64_t samples_ = 0;
    int channels_ = 1;
    int frequency_ = 44100;
    AudioClipLoadType loadType_ = AudioClipLoadType::DecompressOnLoad;
    bool threeD_ = false;
    AudioDataLoadState loadState_ = AudioDataLoadState::Unloaded;
    mutable std::vector<std::uint8_t> data_;
    // The file data_ is still to be read from.
    mutable std::string path_;
    mutable std::vector<float> pcm_;
    mutable bool decoded_ = false;
    int coding_ = 0;  // of data_: 0 none, 1 WAVE, 2 MPEG
};

// Template form of a clip field: {"clip": "name"} (a file under audio/),
// {"silent": seconds}, or null for none.
bool ReadJsonValue(const nlohmann::json& j, std::shared_ptr<AudioClip>& out, std::string& error);

}  // namespace engine
