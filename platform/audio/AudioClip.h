#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class AudioDataLoadState : int { Unloaded = 0, Loading = 1, Loaded = 2, Failed = 3 };
enum class AudioClipLoadType : int { DecompressOnLoad = 0, CompressedInMemory = 1, Streaming = 2 };
enum class AudioType : int { Unknown = 0, WAV = 20, MPEG = 13 };

// A piece of sound: its name, length and whether its data is loaded. The
// engine keeps the encoded bytes it was made from; the silent back end only
// needs the length, a real output would decode them.
class AudioClip {
public:
    // A clip of `samples` sample frames at `frequency` Hz, its data loaded.
    static std::shared_ptr<AudioClip> Create(std::string name, std::int64_t samples, int channels, int frequency,
                                             bool stream = false);
    // A clip made from encoded bytes (MPEG layer III or RIFF WAVE); the length
    // comes from the stream's headers. Null when the bytes are not audio of
    // that type (Unknown tries both).
    static std::shared_ptr<AudioClip> FromBytes(std::string name, std::span<const std::uint8_t> bytes,
                                                AudioType type, bool stream = false, bool threeD = false);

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
    // Encoded bytes the clip was made from (empty for Create clips).
    const std::vector<std::uint8_t>& encodedData() const { return data_; }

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
    std::vector<std::uint8_t> data_;
};

const char* ToString(AudioDataLoadState state);

}  // namespace engine
