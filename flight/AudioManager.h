/*
 * Collects play and stop requests by sound key and holds them in a queue, while volume changes and
 * the on/off switches are direct calls outside it. A waiting call is described by a Request, and
 * two indexes, queueHead and queueUsed, bound the part of the queue still to run. Because the two
 * paths differ, a volume call can act before a sound asked for earlier in the same frame has
 * started. Recorded category volumes are kept apart from the switches, so silencing has values to
 * come back to.
 */
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/input/UIItem.h"

class SoundObject;

// The game's sound front end: plays and stops sounds by key (queued and run
// once a frame after all other updates), keeps the music and sound switches,
// and silences and restores categories.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    // After every other update and late update.
    static constexpr int ExecutionOrder = 30000;
    static constexpr float MUTED_VOLUME_VALUE = 0.0f;

    float mutedSoundsVolume = 0.3f;
    float mutedMusicVolume = 0.3f;

    static engine::Event<bool>& OnMusicChanged();
    static engine::Event<bool>& OnSoundsChanged();

    // [SECTION] Queued requests
    void PlayAudioWithKey(std::string_view audioKey, engine::Action<SoundObject*> callback = nullptr);
    void PlaySingleAudioWithKey(std::string_view audioKey, engine::Action<SoundObject*> callback = nullptr);
    // Forwards with a zero fade. It is an overload and not a default argument, so both signatures
    // exist for callers.
    void StopAudioWithKey(std::string_view audioKey) { StopAudioWithKey(audioKey, 0.0f); }
    void StopAudioWithKey(std::string_view audioKey, float fade);
    void PlayMusicWithKey(std::string_view audioKey);
    void StopMusicWithKey(std::string_view audioKey);

    // [SECTION] Immediate calls
    void SetVolumeForSound(std::string_view soundName, float volume, engine::Action<SoundObject*> callback = nullptr);
    void SetVolumeForCategory(std::string_view categoryName, float volume);
    float CurrentCategoryVolume(std::string_view categoryName) const;
    float MusicOriginalVolume() const;
    float SoundsOriginalVolume() const;
    float MutedSoundsVolume() const { return mutedSoundsVolume; }
    float MutedMusicVolume() const { return mutedMusicVolume; }

    bool IsMusicEnabled() const { return isMusicEnabled; }
    void SetIsMusicEnabled(bool value);
    bool IsSoundsEnabled() const { return isSoundsEnabled; }
    void SetIsSoundsEnabled(bool value);
    bool IsMuteSounds() const { return isMuteSounds; }
    void SetIsMuteSounds(bool value);
    bool IsMuteInGameSounds() const { return isMuteInGameSounds; }
    void SetIsMuteInGameSounds(bool value);
    bool IsMuteUISounds() const { return isMuteUISounds; }
    void SetIsMuteUISounds(bool value);
    bool IsEnableManager() const { return isEnableManager; }

    void EnableMusic() { SetIsMusicEnabled(true); }
    void DisableMusic() { SetIsMusicEnabled(false); }
    void EnableSounds() { SetIsSoundsEnabled(true); }
    void DisableSounds() { SetIsSoundsEnabled(false); }
    // Takes the asking component, unlike the plain switches, because muteSenders keeps track of
    // who asked.
    void MuteSounds(const engine::Component* sender);
    void UnMuteSounds(const engine::Component* sender);
    void MuteInGameSonds() { SetIsMuteInGameSounds(true); }
    void UnMuteInGameSonds() { SetIsMuteInGameSounds(false); }
    void MuteUISonds() { SetIsMuteUISounds(true); }
    void UnMuteUISonds() { SetIsMuteUISounds(false); }

    // Both counters are unsigned, so queueHead must never pass queueUsed or the result wraps to a
    // huge number. With 5 slots used and a head of 2, 3 requests still wait.
    std::size_t QueuedCount() const { return queueUsed - queueHead; }
    SoundObject* MusicObject() const;
    const std::string& MusicKey() const { return musicKey; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Shows a visitor the two muted volumes only. The switches, the queue and the recorded volumes
    // are runtime state and stay out.
    template <class V>
    void Fields(V& v) {
        v("mutedSoundsVolume", mutedSoundsVolume);
        v("mutedMusicVolume", mutedMusicVolume);
    }

private:
    enum class RequestKind { Play, PlaySingle, Stop, PlayMusic, StopMusic };
    struct Request {
        RequestKind kind = RequestKind::Play;
        // An owned string, because the request outlives the call that made it and a string_view
        // could dangle by the time it runs.
        std::string key;
        engine::Action<SoundObject*> callback;
        float fade = 0.0f;
    };
    struct CategoryVolume {
        std::string name;
        float volume = 0.0f;
    };

    void Enqueue(RequestKind kind, std::string_view key, engine::Action<SoundObject*> callback, float fade);
    void Run(Request& request);
    void OnGamePostLoad();
    void OnGameMemoryWarning();
    void OnStaticClick(engine::UISoundType type);
    // A pointer result can be null, which a plain float could not tell from a recorded volume of
    // 0.0.
    const float* RecordedVolume(std::string_view category) const;
    void SetCategory(std::string_view category, float volume);
    // Silences (or restores to the recorded volumes) every recorded category
    // not named in `except`.
    void SilenceAllExcept(std::initializer_list<std::string_view> except);
    void RestoreAllExcept(std::initializer_list<std::string_view> except);

    bool isEnableManager = false;
    bool isMusicEnabled = false;
    bool isSoundsEnabled = false;
    bool isMuteSounds = false;
    bool isMuteInGameSounds = false;
    bool isMuteUISounds = false;
    // Plain pointers: an entry here does not keep its component alive.
    std::vector<const engine::Component*> muteSenders;
    std::vector<CategoryVolume> soundCategoriesVolumes;
    std::vector<Request> queue;
    std::size_t queueHead = 0;
    // Counted apart from queue.size(), so the vector's size must not be read as the number of
    // waiting requests.
    std::size_t queueUsed = 0;
    engine::Ref<SoundObject> musicObject;
    std::string musicKey;
};
