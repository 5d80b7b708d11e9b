#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "audio/SoundsCategory.h"
#include "framework/SingletonBehaviour.h"
#include "platform/audio/AudioListener.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"

class SoundObject;
class SoundSettings;
class StreamingAudioBuffer;

// The name table of the sound library: sound id to item. Its storage lives
// as long as the manager, so rebuilding it for every lookup allocates only
// for names it has never held.
class SoundItemTable {
public:
    SoundItem* Find(std::string_view name) const;
    std::size_t size() const { return count_; }

private:
    friend class SoundsManager;
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Entry {
        SoundItem* item = nullptr;
        unsigned generation = 0;
    };
    void Clear() {
        ++generation_;
        count_ = 0;
    }
    // False when the name is held already in this generation.
    bool Add(SoundItem* item);

    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> entries_;
    unsigned generation_ = 1;
    std::size_t count_ = 0;
};

// The category sound engine: the library of categories, items and clip
// variants, and the plays, stops and pauses over its sound objects.
class SoundsManager : public SingletonBehaviour<SoundsManager> {
public:
    engine::Ref<engine::AudioListener> AudioListenerReference;
    std::vector<SoundsCategory> AudioCategories;
    engine::Ref<SoundSettings> soundSettings;  // "SoundSettings"
    engine::TemplateRef SimpleSoundPrefab;
    engine::TemplateRef StreamingSoundPrefab;
    engine::TemplateRef NativeSoundPrefab;
    bool PlayWithZeroVolume = false;

    float Volume() const { return mainVolume; }
    void SetVolume(float value);
    bool DisableAudio() const { return audioDisabled; }
    void SetDisableAudio(bool value);
    StreamingAudioBuffer* GetStreamingAudioBuffer();

    // [SECTION] Library
    void ValidateSounds();
    const SoundItemTable& AllSoundItems();
    SoundItem* GetAudioItem(std::string_view audioID);
    SoundsCategory* GetCategory(std::string_view categoryName);
    static void SetCategoryVolume(std::string_view categoryName, float volume);
    static float GetCategoryVolume(std::string_view categoryName);

    // [SECTION] Playback
    static SoundObject* Play(std::string_view audioID);
    static SoundObject* Play(std::string_view audioID, engine::Transform* parentObj);
    static SoundObject* Play(std::string_view audioID, engine::Vector3 worldPosition, engine::Transform* parentObj);
    static SoundObject* Play(std::string_view audioID, engine::Vector3 pos);
    SoundObject* PlayAt(std::string_view audioID, engine::Vector3 worldPosition, engine::Transform* parentObj);

    // Playing (or also paused) objects of the id, any id when empty. The
    // list is shared scratch, refilled at each call.
    static const std::vector<SoundObject*>& GetPlayingAudioObjects(std::string_view soundID, bool includePausedAudio);
    static bool IsPlaying(std::string_view audioID);
    static bool Stop(std::string_view audioID, float fadeOut);
    static bool Stop(std::string_view audioID, engine::Transform* parentTransform, float fadeOut);
    static void StopAllSounds(float fadeOut);
    void PauseAllSounds(bool isPaused, std::string_view pauseSource);
    static void PauseCategory(std::string_view categoryName, std::string_view pauseSource);
    static const std::vector<std::string>& GetUsedAudioClipNames();
    engine::AudioListener* GetCurrentAudioListener();

    static SoundObject* PlayMusic(std::string_view audioID);
    static bool StopMusic(float fadeOut);
    static bool PauseMusic(float fadeOut);
    static bool UnpauseMusic();
    static bool IsMusicPaused();
    static SoundObject* GetCurrentMusic();

    // The sound-engine clock (seconds of real time since the first tick).
    static double SystemTime();

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    template <class V>
    void Fields(V& v) {
        v("AudioListenerReference", AudioListenerReference);
        v("AudioCategories", AudioCategories);
        v("SoundSettings", soundSettings);
        v("SimpleSoundPrefab", SimpleSoundPrefab);
        v("StreamingSoundPrefab", StreamingSoundPrefab);
        v("NativeSoundPrefab", NativeSoundPrefab);
        v("PlayWithZeroVolume", PlayWithZeroVolume);
        v("mainVolume", mainVolume);
    }

private:
    SoundObject* PlayAudioItem(SoundsCategory* category, SoundItem* item, engine::Vector3 worldPosition,
                               engine::Transform* parentObj);
    SoundObject* PlayAudioSubItem(SoundsCategory* category, SoundItem* item, SoundSubItem* subItem,
                                  engine::Vector3 worldPosition, engine::Transform* parentObj);
    const engine::TemplateRef* GetPrefabForSoundType(SoundClipType type) const;
    // The loaded template of a kind, kept so a warm play does not look it up.
    engine::Template* LoadedPrefab(SoundClipType type);
    engine::Routine PlayNextSubItems(SoundItem* item, engine::Vector3 worldPosition,
                                     engine::Ref<engine::Transform> parentObj, bool hadParent);
    void UpdateListenerPosition();
    static void UpdateSystemTime();

    float mainVolume = 1.0f;
    bool audioDisabled = false;
    engine::Ref<StreamingAudioBuffer> streamingAudioBuffer;
    SoundItemTable items;
    engine::Ref<engine::AudioListener> currentAudioListener;
    engine::Vector3 listenerLastPosition{0, 0, 0};
    std::string nameScratch;
    struct PrefabCache {
        std::string name;
        engine::Ref<engine::Template> loaded;
    };
    PrefabCache prefabCache[4];
};
