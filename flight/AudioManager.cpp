/*
 * Queues requests to play or stop sounds, works them off once a frame in LateUpdate, and sets
 * category volumes from the music and sound switches and the mutes. Run hands each request to
 * SoundsManager; before that, LateUpdate keeps the current music going by its key. Silencing works
 * through volumes: OnGamePostLoad records each category's volume once, and the switches and mutes
 * move between that record and the muted value. Until the record exists they change no volume.
 */
#include "flight/AudioManager.h"

#include <algorithm>

#include "audio/AudioKeys.h"
#include "audio/SoundObject.h"
#include "audio/SoundsManager.h"
#include "audio/StreamingAudioBuffer.h"
#include "flight/GameManager.h"
#include "framework/CustomPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/GamePrefs.h"

ENGINE_REGISTER_COMPONENT(AudioManager);

namespace {
struct Statics {
    engine::Event<bool> onMusicChanged;
    engine::Event<bool> onSoundsChanged;
};
Statics& statics() {
    static Statics s;
    // Assigning a fresh pair of events drops every subscriber, so none from before a reset is
    // called after it.
    static engine::StaticReset reset{"AudioManager", [] { s = Statics{}; }};
    return s;
}
constexpr std::string_view kButtonClickKey = AudioKeys::UI::BUTTON_CLICK_3;
}  // namespace

engine::Event<bool>& AudioManager::OnMusicChanged() { return statics().onMusicChanged; }
engine::Event<bool>& AudioManager::OnSoundsChanged() { return statics().onSoundsChanged; }

// [SECTION] Life cycle

void AudioManager::Awake() {
    SingletonBehaviour::Awake();
    // These subscriptions last until OnDestroy, so a disabled manager still records volumes on
    // load and unloads streamed audio; the click handler is tied to being enabled instead.
    GameManager::OnGamePostLoad().Add(engine::Action<>(this, &AudioManager::OnGamePostLoad));
    GameManager::OnGameMemoryWarning().Add(engine::Action<>(this, &AudioManager::OnGameMemoryWarning));
}

void AudioManager::OnEnable() {
    engine::UIItem::OnStaticClick.Add(engine::Action<engine::UISoundType>(this, &AudioManager::OnStaticClick));
    isEnableManager = true;
}

void AudioManager::OnDisable() {
    engine::UIItem::OnStaticClick.Remove(engine::Action<engine::UISoundType>(this, &AudioManager::OnStaticClick));
    isEnableManager = false;
    SoundsManager::StopAllSounds(0.0f);
}

void AudioManager::OnDestroy() {
    GameManager::OnGamePostLoad().Remove(engine::Action<>(this, &AudioManager::OnGamePostLoad));
    GameManager::OnGameMemoryWarning().Remove(engine::Action<>(this, &AudioManager::OnGameMemoryWarning));
    SingletonBehaviour::OnDestroy();
}

// Records before silencing, since SilenceAllExcept walks the record. A name already recorded is
// skipped: on a second load its volume may be the muted one, and storing that would lose the
// original. The switches then apply the saved preferences, on when none is saved.
void AudioManager::OnGamePostLoad() {
    if (SoundsManager* sounds = SoundsManager::Instance()) {
        for (const SoundsCategory& c : sounds->AudioCategories) {
            if (!RecordedVolume(c.Name)) soundCategoriesVolumes.push_back({c.Name, c.Volume()});
        }
    }
    SilenceAllExcept({AudioKeys::Category::MUSIC});
    SetIsMusicEnabled(CustomPrefs::GetInt(GamePrefs::MUSIC_KEY, 1) == 1);
    SetIsSoundsEnabled(CustomPrefs::GetInt(GamePrefs::SOUNDS_KEY, 1) == 1);
}

void AudioManager::OnGameMemoryWarning() {
    if (SoundsManager* sounds = SoundsManager::Instance()) sounds->GetStreamingAudioBuffer()->UnloadAssets();
}

void AudioManager::OnStaticClick(engine::UISoundType type) {
    if (type == engine::UISoundType::Button) PlayAudioWithKey(kButtonClickKey);
}

// [SECTION] Queue

void AudioManager::Enqueue(RequestKind kind, std::string_view key, engine::Action<SoundObject*> callback, float fade) {
    // Slots are reused, keeping their key's storage, so a warm frame does
    // not allocate.
    if (queueUsed == queue.size()) queue.emplace_back();
    // The queue's size is the number of slots ever made, queueUsed those in use: after a frame
    // with three requests, two new ones take slots 0 and 1 and nothing grows.
    Request& r = queue[queueUsed++];
    r.kind = kind;
    r.key.assign(key);
    r.callback = std::move(callback);
    r.fade = fade;
}

void AudioManager::PlayAudioWithKey(std::string_view audioKey, engine::Action<SoundObject*> callback) {
    if (!isEnableManager || audioKey.empty()) return;
    Enqueue(RequestKind::Play, audioKey, std::move(callback), 0.0f);
}

// Dropped at once when sounds are off, unlike PlayAudioWithKey. Whether the key already plays is
// checked in Run, so requests ahead of it in the queue are taken into account.
void AudioManager::PlaySingleAudioWithKey(std::string_view audioKey, engine::Action<SoundObject*> callback) {
    if (!isEnableManager || audioKey.empty() || !isSoundsEnabled) return;
    Enqueue(RequestKind::PlaySingle, audioKey, std::move(callback), 0.0f);
}

void AudioManager::StopAudioWithKey(std::string_view audioKey, float fade) {
    if (audioKey.empty()) return;
    Enqueue(RequestKind::Stop, audioKey, nullptr, fade);
}

void AudioManager::PlayMusicWithKey(std::string_view audioKey) {
    if (!isEnableManager || audioKey.empty()) return;
    Enqueue(RequestKind::PlayMusic, audioKey, nullptr, 0.0f);
}

void AudioManager::StopMusicWithKey(std::string_view audioKey) {
    if (audioKey.empty()) return;
    Enqueue(RequestKind::StopMusic, audioKey, nullptr, 0.0f);
}

void AudioManager::Run(Request& request) {
    // The request stays in its slot; callbacks may queue more and move the
    // slots, so nothing of it is used after one runs.
    switch (request.kind) {
        case RequestKind::Play:
        case RequestKind::PlaySingle: {
            if (request.kind == RequestKind::PlaySingle && SoundsManager::IsPlaying(request.key)) break;
            SoundObject* so = SoundsManager::Play(request.key);
            if (so && request.callback) {
                // The copy keeps the action alive while it runs, even if it queues a request and
                // the slots move.
                engine::Action<SoundObject*> callback = request.callback;
                callback(so);
            }
            break;
        }
        case RequestKind::Stop:
            if (SoundsManager::IsPlaying(request.key)) SoundsManager::Stop(request.key, request.fade);
            break;
        case RequestKind::PlayMusic:
            // When the key already plays, the held object is left as it is and LateUpdate finds
            // the playing one by key. The key is set even if Play gave nothing, so LateUpdate can
            // try again.
            if (!SoundsManager::IsPlaying(request.key)) musicObject = SoundsManager::Play(request.key);
            musicKey = request.key;
            break;
        case RequestKind::StopMusic:
            if (SoundsManager::IsPlaying(request.key)) SoundsManager::Stop(request.key, 0.0f);
            musicObject = nullptr;
            // With no key left, LateUpdate does not start the music again.
            musicKey.clear();
            break;
    }
}

SoundObject* AudioManager::MusicObject() const {
    SoundObject* so = musicObject.get();
    // A sound object handed back to its pool (or reused for another key) is
    // no longer the music.
    if (!so || !so->gameObject()->activeInHierarchy() || so->SoundID() != musicKey) return nullptr;
    return so;
}

void AudioManager::LateUpdate() {
    // Runs before the queue, so music requested this frame is started by Run and watched from the
    // next frame on. With no valid object held, one already playing the key is adopted before a
    // new one is started, which avoids doubling the track; a held one that has ended is played
    // again.
    if (isEnableManager && isMusicEnabled) {
        SoundObject* music = MusicObject();
        if (!music && !musicKey.empty()) {
            const auto& playing = SoundsManager::GetPlayingAudioObjects(musicKey, false);
            music = playing.empty() ? SoundsManager::Play(musicKey) : playing.front();
            musicObject = music;
        } else if (music && !music->IsPlaying() && !music->IsWaitingToStart()) {
            music->Play(0.0f, 0.0f);
        }
    }
    // queueUsed is read anew on each pass, so requests queued by a callback run in the same frame:
    // with two queued and the first callback adding one, the loop ends at three.
    while (queueHead < queueUsed) {
        Request& r = queue[queueHead++];
        Run(r);
    }
    queueHead = queueUsed = 0;
}

// [SECTION] Volumes and switches

const float* AudioManager::RecordedVolume(std::string_view category) const {
    for (const CategoryVolume& c : soundCategoriesVolumes) {
        if (c.name == category) return &c.volume;
    }
    return nullptr;
}

void AudioManager::SetCategory(std::string_view category, float volume) {
    SoundsManager::SetCategoryVolume(category, volume);
}

void AudioManager::SilenceAllExcept(std::initializer_list<std::string_view> except) {
    for (const CategoryVolume& c : soundCategoriesVolumes) {
        if (std::find(except.begin(), except.end(), c.name) == except.end()) SetCategory(c.name, MUTED_VOLUME_VALUE);
    }
}

void AudioManager::RestoreAllExcept(std::initializer_list<std::string_view> except) {
    for (const CategoryVolume& c : soundCategoriesVolumes) {
        if (std::find(except.begin(), except.end(), c.name) == except.end()) SetCategory(c.name, c.volume);
    }
}

void AudioManager::SetVolumeForSound(std::string_view soundName, float volume, engine::Action<SoundObject*> callback) {
    std::vector<SoundObject*> taken;
    for (SoundObject* so : SoundsManager::GetPlayingAudioObjects(soundName, false)) {
        if (!so->IsPaused()) taken.push_back(so);
    }
    // The stop waits for the queue, so the loop below sets the volume on playing objects at once.
    // The callback is used only when nothing unpaused plays and a new sound is requested.
    if (volume <= 0.0f) {
        StopAudioWithKey(soundName);
    } else if (taken.empty()) {
        PlayAudioWithKey(soundName, std::move(callback));
    }
    for (SoundObject* so : taken) so->SetVolume(volume);
}

void AudioManager::SetVolumeForCategory(std::string_view categoryName, float volume) {
    // While a sender holds the mute, the new volume is dropped, not kept for later, so it cannot
    // break the silence.
    if (!muteSenders.empty()) return;
    SoundsManager::SetCategoryVolume(categoryName, volume);
}

float AudioManager::CurrentCategoryVolume(std::string_view categoryName) const {
    return SoundsManager::GetCategoryVolume(categoryName);
}

float AudioManager::MusicOriginalVolume() const {
    const float* v = RecordedVolume(AudioKeys::Category::MUSIC);
    return v ? *v : 0.0f;
}

float AudioManager::SoundsOriginalVolume() const {
    const float* v = RecordedVolume(AudioKeys::Category::INGAME);
    return v ? *v : 0.0f;
}

void AudioManager::SetIsMusicEnabled(bool value) {
    isMusicEnabled = value;
    // A category never recorded has no volume to go back to: left as it is.
    if (const float* recorded = RecordedVolume(AudioKeys::Category::MUSIC)) {
        SetCategory(AudioKeys::Category::MUSIC, value ? *recorded : MUTED_VOLUME_VALUE);
    }
    CustomPrefs::SetInt(GamePrefs::MUSIC_KEY, value ? 1 : 0, false);
    // Raised even when the value has not changed, as on load, so listeners must bear repeats.
    OnMusicChanged().Invoke(value);
}

void AudioManager::SetIsSoundsEnabled(bool value) {
    isSoundsEnabled = value;
    if (value) {
        RestoreAllExcept({AudioKeys::Category::MUSIC});
    } else {
        SilenceAllExcept({AudioKeys::Category::MUSIC});
    }
    CustomPrefs::SetInt(GamePrefs::SOUNDS_KEY, value ? 1 : 0, false);
    OnSoundsChanged().Invoke(value);
}

// A mute laid over the two switches, which keep their values. Each half acts only if its switch is
// on, so lifting the mute does not turn on what was switched off. With sounds off and music
// recorded at 0.8, muting drops music alone and unmuting sets it back to 0.8.
void AudioManager::SetIsMuteSounds(bool value) {
    isMuteSounds = value;
    const float* music = RecordedVolume(AudioKeys::Category::MUSIC);
    if (value) {
        if (isSoundsEnabled) SilenceAllExcept({AudioKeys::Category::MUSIC});
        if (isMusicEnabled && music) SetCategory(AudioKeys::Category::MUSIC, MUTED_VOLUME_VALUE);
        return;
    }
    if (isSoundsEnabled) {
        RestoreAllExcept({AudioKeys::Category::MUSIC, isMuteInGameSounds ? AudioKeys::Category::INGAME : "",
                          isMuteUISounds ? AudioKeys::Category::UI : ""});
    }
    if (isMusicEnabled && music) SetCategory(AudioKeys::Category::MUSIC, *music);
}

void AudioManager::SetIsMuteInGameSounds(bool value) {
    isMuteInGameSounds = value;
    if (!isSoundsEnabled) return;
    if (value) {
        // Covers every recorded category other than music and UI, not the in-game one alone.
        SilenceAllExcept({AudioKeys::Category::MUSIC, AudioKeys::Category::UI});
    } else {
        RestoreAllExcept({AudioKeys::Category::MUSIC, AudioKeys::Category::UI});
    }
}

void AudioManager::SetIsMuteUISounds(bool value) {
    isMuteUISounds = value;
    if (!isSoundsEnabled) return;
    if (value) {
        SilenceAllExcept({AudioKeys::Category::MUSIC, AudioKeys::Category::INGAME});
    } else {
        RestoreAllExcept({AudioKeys::Category::MUSIC, AudioKeys::Category::INGAME});
    }
}

void AudioManager::MuteSounds(const engine::Component* sender) {
    // A sender that mutes twice is listed twice and must unmute twice. A null sender mutes without
    // being listed.
    if (sender) muteSenders.push_back(sender);
    SetIsMuteSounds(true);
}

void AudioManager::UnMuteSounds(const engine::Component* sender) {
    if (sender) {
        auto it = std::find(muteSenders.begin(), muteSenders.end(), sender);
        if (it != muteSenders.end()) muteSenders.erase(it);
    }
    // Sound returns once the last sender has let go: with two muting, the first release changes
    // nothing and the second ends the silence. A null sender lifts the mute only if none is
    // listed.
    if (muteSenders.empty()) SetIsMuteSounds(false);
}
