#pragma once
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Delegate.h"

// Loads streamed clips on first use, caches them with their estimated size
// and unloads the least recently requested unused ones past a budget.
class StreamingAudioBuffer : public engine::Component {
public:
    static constexpr const char* STREAMING_ASSETS_FOLDER = "StreamingAssets";
    static constexpr float MB_MULTIPLIER = 9.7e-7f;

    struct BufferItem {
        std::shared_ptr<engine::AudioClip> Clip;
        float MemorySize = 0.0f;
        float LastLoadTime = std::numeric_limits<float>::max();
        BufferItem() = default;
        BufferItem(std::shared_ptr<engine::AudioClip> clip, float size) : Clip(std::move(clip)), MemorySize(size) {}
        void UpdateLastLoadTime();
    };

    using OnFinish = engine::Action<std::shared_ptr<engine::AudioClip>>;

    void LoadClip(const std::string& clipName, std::string_view clipPath, bool isStreaming, OnFinish onFinish);
    void UnloadAssets();
    void UnloadClip(const std::string& audioClipNameToUnload, float time);
    void IncreaseBufferSize(float newAudioClipSize);
    bool IsBufferUnloadingAssets() const { return isBufferUnloadingAssets; }
    void SetIsBufferUnloadingAssets(bool value);

    float CurrentBufferSize() const { return currentBufferSize; }
    bool IsCached(const std::string& name) const { return cachedClips.contains(name); }
    bool IsLoading(const std::string& name) const;
    // The file URL a clip path is fetched from.
    std::string UrlFor(std::string_view clipPath) const;
    // Puts an already loaded clip in the cache (as a finished load does).
    void AddToCache(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip, float size);

    void Awake() override;
    void Update() override;

private:
    void UnloadAssetsFromBuffer();
    void FinishLoad(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip, float size);

    std::unordered_map<std::string, BufferItem> cachedClips;
    // Names whose load runs, with the requests waiting for each.
    std::unordered_map<std::string, std::vector<OnFinish>> loadingClips;
    std::string streamingAssetsPath;
    float currentBufferSize = 0.0f;
    bool isBufferUnloadingAssets = false;
    struct PendingRelease {
        double due;
        std::shared_ptr<engine::AudioClip> clip;
    };
    std::vector<PendingRelease> releases;
};
