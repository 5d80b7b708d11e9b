/*
 * Loads streamed clips by name, caches them and evicts the oldest when the cache outgrows its
 * budget. LoadClip answers from the cache, joins a running load or does the request itself, and
 * FinishLoad ends a load by caching the clip and calling those who wait. Growth is checked after
 * that and may start an eviction, which spares clips that SoundsManager reports as used. Evicted
 * clips leave the cache at once but are held in a release list until Update finds them due. Awake
 * must run first, as it sets the folder that URLs are built from.
 */
#include "audio/StreamingAudioBuffer.h"

#include <algorithm>

#include "audio/KXSoundsSettings.h"
#include "audio/SoundsManager.h"
#include "framework/CustomDebug.h"
#include "framework/utilities/PathUtils.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/net/WebRequest.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(StreamingAudioBuffer);

namespace {
// The search resumes after the inserted text, so a replacement that contains the pattern is not
// replaced again. The pattern must not be empty, or the loop would never end.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}
}  // namespace

void StreamingAudioBuffer::BufferItem::UpdateLastLoadTime() { LastLoadTime = engine::Time::realtimeSinceStartup(); }

void StreamingAudioBuffer::Awake() {
    streamingAssetsPath = PathUtils::AppendWwwFilePrefix(engine::Application::streamingAssetsPath());
}

bool StreamingAudioBuffer::IsLoading(const std::string& name) const { return loadingClips.contains(name); }

// Drops the path up to and including the streaming folder name, then puts the prefixed folder in
// front. A path ending in AudioCafs/hit.caf ends in Audio/Android/hit.mp3.
std::string StreamingAudioBuffer::UrlFor(std::string_view clipPath) const {
    std::string path(clipPath);
    ReplaceAll(path, ".caf", ".mp3");
    if (const std::size_t at = path.find(STREAMING_ASSETS_FOLDER); at != std::string::npos) {
        path = path.substr(at + std::string_view(STREAMING_ASSETS_FOLDER).size());
    }
    std::string url = streamingAssetsPath + path;
    ReplaceAll(url, "AudioCafs", "Audio/Android");
    return url;
}

// The callback may run before this returns, and does so for a cached clip. On failure it receives
// a null clip.
void StreamingAudioBuffer::LoadClip(const std::string& clipName, std::string_view clipPath, bool isStreaming,
                                    OnFinish onFinish) {
    if (auto it = cachedClips.find(clipName); it != cachedClips.end()) {
        // A cache hit counts as a fresh load, which moves the clip back in the eviction order.
        it->second.UpdateLastLoadTime();
        if (onFinish) onFinish(it->second.Clip);
        return;
    }
    if (auto it = loadingClips.find(clipName); it != loadingClips.end()) {
        // Waits for the running load instead of staying silent for good.
        if (onFinish) it->second.push_back(std::move(onFinish));
        return;
    }
    // The entry is made even without a callback, because its presence is what IsLoading reports.
    // It must exist before the path check, so that FinishLoad can tell the waiting callback about
    // a rejected path.
    auto& waiting = loadingClips[clipName];
    if (onFinish) waiting.push_back(std::move(onFinish));

    // The path comes from the asset data; it must stay inside the
    // streaming-assets folder.
    if (clipPath.find("..") != std::string_view::npos) {
        CustomDebug::LogError("Streamed clip path leaves the streaming folder: " + std::string(clipPath));
        FinishLoad(clipName, nullptr, 0.0f);
        return;
    }
    // Local files are read when the request is sent, so the load is done here.
    auto request = engine::WebRequest::Get(UrlFor(clipPath));
    request->SendWebRequest();
    std::shared_ptr<engine::AudioClip> clip;
    float size = 0.0f;
    if (request->isDone() && request->result() == engine::WebRequestResult::Success) {
        clip = engine::AudioClip::FromBytes(clipName, request->data(), engine::AudioType::MPEG, isStreaming, false);
        size = static_cast<float>(request->data().size()) * MB_MULTIPLIER;
    }
    request->Dispose();
    FinishLoad(clipName, std::move(clip), size);
}

// The waiting list is taken out and the clip cached before any callback runs, so a callback that
// asks for the same name finds it cached. A failed load caches nothing, and a later LoadClip tries
// again.
void StreamingAudioBuffer::FinishLoad(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip,
                                      float size) {
    auto node = loadingClips.extract(clipName);
    std::vector<OnFinish> waiting = node.empty() ? std::vector<OnFinish>{} : std::move(node.mapped());
    if (clip) cachedClips.insert_or_assign(clipName, BufferItem(clip, size));
    for (const OnFinish& f : waiting) f(clip);
    // The size is added after the callbacks, so a sound started by one of them can already count
    // as in use if this triggers an eviction.
    if (clip) IncreaseBufferSize(size);
}

void StreamingAudioBuffer::AddToCache(const std::string& clipName, std::shared_ptr<engine::AudioClip> clip,
                                      float size) {
    // Indexing creates the entry if there is none and keeps the callbacks of a load already
    // waiting.
    loadingClips[clipName];
    FinishLoad(clipName, std::move(clip), size);
}

void StreamingAudioBuffer::UnloadAssets() {
    if (isBufferUnloadingAssets) return;
    SetIsBufferUnloadingAssets(true);
}

void StreamingAudioBuffer::SetIsBufferUnloadingAssets(bool value) {
    if (value == isBufferUnloadingAssets) return;
    isBufferUnloadingAssets = value;
    if (value) UnloadAssetsFromBuffer();
}

// The size is subtracted right away, while the clip itself is held for the given number of
// seconds.
void StreamingAudioBuffer::UnloadClip(const std::string& name, float time) {
    auto it = cachedClips.find(name);
    if (it == cachedClips.end()) return;
    currentBufferSize -= it->second.MemorySize;
    // The clip is moved out before the erase, which would otherwise drop the cache's hold on it at
    // once.
    releases.push_back({engine::Time::realtimeSinceStartupAsDouble() + time, std::move(it->second.Clip)});
    cachedClips.erase(it);
}

void StreamingAudioBuffer::IncreaseBufferSize(float newAudioClipSize) {
    currentBufferSize += newAudioClipSize;
    if (currentBufferSize > KXSoundsSettings::Instance().MaxBufferSize() && !isBufferUnloadingAssets) {
        SetIsBufferUnloadingAssets(true);
    }
}

// Picks the least recently loaded unused clips until their sum passes ClipsSizeToUnload. With a
// limit of 10 and clips of 4 each, the sums are 4, 8 and 12, so three are unloaded.
void StreamingAudioBuffer::UnloadAssetsFromBuffer() {
    const std::vector<std::string>& inUse = SoundsManager::GetUsedAudioClipNames();
    std::vector<std::pair<std::string, float>> sorted;  // name, last load time
    sorted.reserve(cachedClips.size());
    for (const auto& [name, item] : cachedClips) sorted.emplace_back(name, item.LastLoadTime);
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    const KXSoundsSettings& settings = KXSoundsSettings::Instance();
    // Holds copies of the names, since UnloadClip erases the cache entries they come from.
    std::vector<std::string> toUnload;
    float sum = 0.0f;
    for (const auto& [name, time] : sorted) {
        const auto& item = cachedClips.at(name);
        const std::string& clipName = item.Clip ? item.Clip->name() : name;
        if (std::find(inUse.begin(), inUse.end(), clipName) != inUse.end()) continue;
        toUnload.push_back(name);
        sum += item.MemorySize;
        if (sum > settings.ClipsSizeToUnload()) break;
    }
    for (std::size_t k = 0; k < toUnload.size(); ++k) {
        // Releases are staggered: the first is due at once, the next after one delay, the third
        // after two.
        UnloadClip(toUnload[k], static_cast<float>(k) * settings.DelayToUnloadClip());
    }
    // The flag covers only this pass, so the next growth above the budget can start another.
    isBufferUnloadingAssets = false;
}

void StreamingAudioBuffer::Update() {
    if (releases.empty()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Dropping an entry gives up the buffer's share of the clip. Its memory goes once no other
    // holder is left.
    std::erase_if(releases, [now](const PendingRelease& r) { return r.due <= now; });
}
