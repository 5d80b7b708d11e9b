/*
 * Turns a sound id into a configured, pooled SoundObject and runs the queries, stops, pauses and
 * music handling over the objects in play. A play passes through PlayAt, which checks the limits,
 * then PlayAudioItem, which picks a variant, then PlayAudioSubItem, which instantiates the prefab
 * and starts it. The clock, the current music and two scratch lists are static state, while the
 * name table and the prefab cache belong to the manager. Update has to run for the clock to
 * advance, and the minimum time between plays is measured on that clock.
 */
#include "audio/SoundsManager.h"

#include "audio/KXSoundManager.h"
#include "audio/SoundObject.h"
#include "audio/SoundSettings.h"
#include "audio/StreamingAudioBuffer.h"
#include "framework/CustomDebug.h"
#include "framework/utilities/SystemTime.h"
#include "platform/core/Engine.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Random.h"
#include "platform/core/StaticState.h"
#include "platform/pool/ObjectPoolController.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"

ENGINE_REGISTER_COMPONENT(SoundsManager);

namespace {
// The times are -1 until the first clock tick. The two lists are scratch space that keeps its
// capacity between calls.
struct Statics {
    double systemTime = -1.0;
    double lastSystemTime = -1.0;
    double systemDeltaTime = -1.0;
    std::vector<SoundObject*> matchesList;
    std::vector<std::string> matchesListString;
    engine::Ref<SoundObject> currentMusic;
};
// The first call also registers the reset handler, which puts each member back to its starting
// value. A member added to Statics needs its own line there, or its old value survives a reset.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"SoundsManager", [] {
                                         s.systemTime = s.lastSystemTime = s.systemDeltaTime = -1.0;
                                         s.matchesList.clear();
                                         s.matchesListString.clear();
                                         s.currentMusic = nullptr;
                                     }};
    return s;
}

}  // namespace

// [SECTION] Name table

SoundItem* SoundItemTable::Find(std::string_view name) const {
    // The transparent hash lets the view be searched without building a string. An entry from an
    // older generation is a leftover whose item pointer may be stale, so it counts as absent.
    auto it = entries_.find(name);
    if (it == entries_.end() || it->second.generation != generation_) return nullptr;
    return it->second.item;
}

// A new Entry has generation 0 while generation_ starts at 1, so a new name is never mistaken for
// a held one. A name left from an older generation is overwritten in place, and within one
// generation the first item keeps the name.
bool SoundItemTable::Add(SoundItem* item) {
    auto it = entries_.find(std::string_view(item->Name));
    if (it == entries_.end()) it = entries_.emplace(item->Name, Entry{}).first;
    if (it->second.generation == generation_) return false;
    it->second = Entry{item, generation_};
    ++count_;
    return true;
}

// [SECTION] Settings

void SoundsManager::Awake() {
    SingletonBehaviour::Awake();
    statics();
}

void SoundsManager::SetVolume(float value) {
    if (value == mainVolume) return;
    mainVolume = value;
    for (SoundObject* so : GetPlayingAudioObjects({}, true)) {
        // Each object replaces it by its full master volume in its next frame.
        so->SetMasterVolume(value);
    }
}

// Pausing and resuming pass the same source name. While the flag is set, PlayAt returns null, so
// no new sounds start.
void SoundsManager::SetDisableAudio(bool value) {
    if (value == audioDisabled) return;
    PauseAllSounds(value, "DisableAudio");
    audioDisabled = value;
}

// Prefers a buffer already on this game object and adds one only when there is none. The reference
// is kept, so later calls skip the component lookup.
StreamingAudioBuffer* SoundsManager::GetStreamingAudioBuffer() {
    if (!streamingAudioBuffer) {
        auto* b = GetComponent<StreamingAudioBuffer>();
        if (!b) b = gameObject()->AddComponent<StreamingAudioBuffer>();
        streamingAudioBuffer = b;
    }
    return streamingAudioBuffer.get();
}

// [SECTION] Library

void SoundsManager::ValidateSounds() {
    // Renews the pointers from categories to the manager and from items to their category. They
    // point into vectors, so they would go stale if the elements moved.
    for (SoundsCategory& c : AudioCategories) c.Initialize(this);
}

const SoundItemTable& SoundsManager::AllSoundItems() {
    items.Clear();
    for (SoundsCategory& c : AudioCategories) {
        for (SoundItem& item : c.AudioItems) {
            // A duplicate id is logged and the item found first, in category order, stays
            // reachable.
            if (!items.Add(&item)) CustomDebug::LogError(item.Name + " " + c.Name);
        }
    }
    return items;
}

// Relinks and re-indexes the whole library on each call, so edits to the categories are seen at
// once, at a cost that grows with the library. The result points into AudioItems and is valid only
// until that vector changes.
SoundItem* SoundsManager::GetAudioItem(std::string_view audioID) {
    ValidateSounds();
    return AllSoundItems().Find(audioID);
}

// The first category with the name wins. SoundsCategory::ParentCategory resolves its parent
// through here as well.
SoundsCategory* SoundsManager::GetCategory(std::string_view categoryName) {
    for (SoundsCategory& c : AudioCategories) {
        if (c.Name == categoryName) return &c;
    }
    return nullptr;
}

void SoundsManager::SetCategoryVolume(std::string_view categoryName, float volume) {
    SoundsCategory* c = Instance()->GetCategory(categoryName);
    if (!c) {
        CustomDebug::LogWarning("No audio category with name " + std::string(categoryName));
        return;
    }
    c->SetVolume(volume);
}

float SoundsManager::GetCategoryVolume(std::string_view categoryName) {
    SoundsCategory* c = Instance()->GetCategory(categoryName);
    if (!c) {
        CustomDebug::LogWarning("No audio category with name " + std::string(categoryName));
        // An unknown category reads as 0, the same value as a muted one; only the warning tells
        // them apart.
        return 0.0f;
    }
    return c->Volume();
}

// [SECTION] Playback

SoundObject* SoundsManager::Play(std::string_view audioID) {
    SoundsManager* m = Instance();
    engine::AudioListener* listener = m ? m->GetCurrentAudioListener() : nullptr;
    if (!listener) {
        CustomDebug::LogWarning("No AudioListener found in the scene");
        return nullptr;
    }
    // The sound is placed one forward vector in front of the listener, not exactly on it.
    return m->PlayAt(audioID, listener->position() + listener->forward(), nullptr);
}

SoundObject* SoundsManager::Play(std::string_view audioID, engine::Transform* parentObj) {
    const engine::Vector3 at = parentObj ? parentObj->position() : engine::Vector3{0, 0, 0};
    return Instance()->PlayAt(audioID, at, parentObj);
}

SoundObject* SoundsManager::Play(std::string_view audioID, engine::Vector3 worldPosition,
                                 engine::Transform* parentObj) {
    return Instance()->PlayAt(audioID, worldPosition, parentObj);
}

SoundObject* SoundsManager::Play(std::string_view audioID, engine::Vector3 pos) {
    return Instance()->PlayAt(audioID, pos, nullptr);
}

// The checks run from cheap to costly: disabled audio, unknown id, minimum interval, then instance
// limit. A null result means that nothing was started, which is a normal outcome and not always an
// error.
SoundObject* SoundsManager::PlayAt(std::string_view audioID, engine::Vector3 worldPosition,
                                   engine::Transform* parentObj) {
    if (audioDisabled) return nullptr;
    SoundItem* item = GetAudioItem(audioID);
    if (!item) {
        CustomDebug::LogWarning("Audio item with name '" + std::string(audioID) + "' does not exist");
        return nullptr;
    }
    const double now = statics().systemTime;
    // With a last play at 10.0 and a minimum of 0.5, a play at 10.3 is dropped and one at 10.5
    // goes through. Stamps of -1 or 0, taken before or at the first clock tick, don't count as a
    // play.
    if (item->lastPlayedTime > 0.0 && now < item->lastPlayedTime + static_cast<double>(item->MinTimeBetweenPlays)) {
        return nullptr;
    }
    // A limit below 1 means no limit. Paused objects are not counted.
    if (item->MaxInstanceCount >= 1) {
        SoundObject* earliest = nullptr;
        int count = 0;
        engine::RegisteredComponentController::ForEachOfType<SoundObject>([&](SoundObject* so) {
            if (!so->IsPlaying() || so->IsPaused() || so->SoundID() != item->Name) return;
            ++count;
            if (!earliest || so->StartPlayingTime() < earliest->StartPlayingTime()) earliest = so;
        });
        if (count >= item->MaxInstanceCount) {
            if (item->SkipWhenExeeded) return nullptr;
            // At the limit the oldest instance makes room, using its own fade-out. With a limit of
            // 3 and three playing, the earliest started one is stopped before the new one begins.
            // The pointer is set here because count is at least 1.
            earliest->Stop(earliest->SubItem() ? earliest->SubItem()->FadeOut : 0.0f);
        }
    }
    SoundsCategory* category = item->Category();
    if (item->SubItemPickMode == SoundPickSubItemMode::Simultaneously) {
        // Clears the last choice so that picking starts afresh for this round of variants.
        item->lastChosen = -1;
        SoundObject* first = PlayAudioItem(category, item, worldPosition, parentObj);
        if (item->subItems.size() > 1) {
            // The first variant has started above; the coroutine plays the others. Only the first
            // object is returned, so the caller gets no handle on the later ones.
            StartCoroutine(PlayNextSubItems(item, worldPosition, parentObj, parentObj != nullptr));
        }
        return first;
    }
    return PlayAudioItem(category, item, worldPosition, parentObj);
}

SoundObject* SoundsManager::PlayAudioItem(SoundsCategory* category, SoundItem* item, engine::Vector3 worldPosition,
                                          engine::Transform* parentObj) {
    SoundSubItem* sub = item->ChooseSubItems(item->SubItemPickMode);
    if (!sub) return nullptr;
    // Stamped before the object is created, so a play that then yields nothing, for example at
    // zero volume, still starts the minimum interval.
    item->lastPlayedTime = statics().systemTime;
    return PlayAudioSubItem(category, item, sub, worldPosition, parentObj);
}

// Starts at 1 because PlayAt has played the first variant: an item with three variants gets two
// more plays here. These go straight to PlayAudioItem, so the interval and instance limits are not
// checked again.
engine::Routine SoundsManager::PlayNextSubItems(SoundItem* item, engine::Vector3 worldPosition,
                                                engine::Ref<engine::Transform> parentObj, bool hadParent) {
    const std::size_t count = item->subItems.size();
    for (std::size_t i = 1; i < count; ++i) {
        // A negative delay skips the wait altogether, while a delay of 0 still goes through
        // WaitForSeconds.
        if (item->delayBetweenSubItemsInSequence >= 0.0f) {
            co_await engine::WaitForSeconds(item->delayBetweenSubItemsInSequence);
        }
        // hadParent separates a play that never had a parent from one whose parent went away
        // during the wait. The latter is skipped, as it would otherwise move to the manager's
        // transform.
        if (hadParent && !parentObj) continue;
        PlayAudioItem(item->Category(), item, worldPosition, parentObj.get());
    }
}

const engine::TemplateRef* SoundsManager::GetPrefabForSoundType(SoundClipType type) const {
    switch (type) {
        case SoundClipType::Clip:
            return &SimpleSoundPrefab;
        case SoundClipType::StreamingClip:
            return &StreamingSoundPrefab;
        case SoundClipType::Native:
            return &NativeSoundPrefab;
        default:
            return nullptr;
    }
}

// Reloads when the slot is empty or the reference now has another name. A failed load leaves the
// slot empty, so the next play tries again.
engine::Template* SoundsManager::LoadedPrefab(SoundClipType type) {
    const engine::TemplateRef* ref = GetPrefabForSoundType(type);
    if (!ref) return nullptr;
    // The mask keeps the index within the four slots, which match the kinds 0 to 3.
    PrefabCache& cache = prefabCache[static_cast<int>(type) & 3];
    if (!cache.loaded || cache.name != ref->name()) {
        cache.name = ref->name();
        cache.loaded = ref->Get();
    }
    return cache.loaded.get();
}

// Everything that can reject the play without an object is checked before the pool is asked for
// one.
SoundObject* SoundsManager::PlayAudioSubItem(SoundsCategory* category, SoundItem* item, SoundSubItem* subItem,
                                             engine::Vector3 worldPosition, engine::Transform* parentObj) {
    const SoundClipType kind = subItem->SubItemType();
    engine::Template* prefab = LoadedPrefab(kind);
    if (!prefab) {
        CustomDebug::LogError("missing prefab for sound : " + (category ? category->Name : std::string()) + "/" +
                              item->Name + "   with type : " + std::string(engine::EnumToString(kind)));
        CustomDebug::LogError(subItem->clipref.FullPath().value_or(std::string()));
        return nullptr;
    }
    float v = subItem->Volume;
    if (subItem->RandomVolume != 0.0f) {
        // Volume 0.9 with RandomVolume 0.2 draws from 0.7 to 1.1, and results above 1 are cut to
        // 1. Without a random part the volume is used unclamped.
        v = std::clamp(v + engine::Random::Range(-subItem->RandomVolume, subItem->RandomVolume), 0.0f, 1.0f);
    }
    // A main volume of 0.5, a category total of 0.8 and an item volume of 0.5 give 0.2. The
    // variant's own volume is kept apart in v, because the object takes the two through separate
    // setters.
    const float m = mainVolume * (category ? category->VolumeTotal() : 1.0f) * item->Volume;
    // Silent plays are dropped here unless PlayWithZeroVolume is set, which saves taking an object
    // from the pool.
    if (!PlayWithZeroVolume && v * m <= 0.0f) return nullptr;

    SoundSettings* settings = soundSettings.get();
    // The most specific settings win: the item's override, then the category's, then the manager's
    // default.
    if (category && category->SoundSettingsOverride) settings = category->SoundSettingsOverride.get();
    if (item->SoundSettingsOverride) settings = item->SoundSettingsOverride.get();

    engine::GameObject* go = engine::ObjectPoolController::Instantiate(prefab, worldPosition, engine::Quaternion{});
    if (!go) return nullptr;
    if (!item->DestroyOnLoad) engine::Object::DontDestroyOnLoad(go);
    // Without a usable parent the object goes under the manager. Passing true to SetParent keeps
    // its world position.
    engine::Transform* parent = parentObj && !parentObj->IsDestroyed() ? parentObj : transform();
    go->transform()->SetParent(parent, true);

    nameScratch.assign("SoundObject:");
    nameScratch.append(subItem->Name());
    // A pooled object may still carry the right name from its last use, in which case renaming is
    // skipped. The scratch string reuses its storage between plays.
    if (go->name() != nameScratch) go->SetName(nameScratch);

    SoundObject* so = go->GetComponent<SoundObject>();
    if (!so) return nullptr;
    so->SetSubItem(subItem);
    // The template goes first, so that the item and variant values set below override it.
    so->ApplySettings(settings);
    if (item->overrideAudioSourceSettings) {
        so->SetMinDistance(item->audioSource_MinDistance);
        so->SetMaxDistance(item->audioSource_MaxDistance);
    }
    so->SetVolume(v);
    so->SetMasterVolume(m);
    so->SetLoop(item->Loop == SoundLoopMode::LoopSubitem);
    so->SetPan(subItem->Pan2D);
    so->SetPitch(subItem->GetPitch());
    // A reused object may have been music before. PlayMusic sets the flag again after PlayAt
    // returns.
    so->IsMusic = false;
    // With RandomDelay 0.5, a variant delay of 0.2 and an item delay of 0.1, the sound starts 0.3
    // to 0.8 seconds from now.
    const float randomDelay = subItem->RandomDelay > 0.0f ? engine::Random::Range(0.0f, subItem->RandomDelay) : 0.0f;
    so->Play(randomDelay + subItem->Delay + item->Delay, subItem->FadeIn);
    return so;
}

// [SECTION] Queries and control

const std::vector<SoundObject*>& SoundsManager::GetPlayingAudioObjects(std::string_view soundID,
                                                                       bool includePausedAudio) {
    // A nested call would clear the list that an outer loop is walking, so finish with the result,
    // or copy it, before calling this again.
    auto& list = statics().matchesList;
    list.clear();
    engine::RegisteredComponentController::ForEachOfType<SoundObject>([&](SoundObject* so) {
        // IsPlaying alone lets an object in, whatever its pause state. Callers that want only
        // unpaused sounds therefore test IsPaused again.
        if (!(so->IsPlaying() || (includePausedAudio && so->IsPaused()))) return;
        if (!soundID.empty() && so->SoundID() != soundID) return;
        list.push_back(so);
    });
    return list;
}

bool SoundsManager::IsPlaying(std::string_view audioID) {
    for (SoundObject* so : GetPlayingAudioObjects(audioID, false)) {
        if (!so->IsPaused()) return true;
    }
    return false;
}

// An id missing from the library gives a warning and false. A known id with no unpaused sound
// gives false without a warning.
bool SoundsManager::Stop(std::string_view audioID, float fadeOut) {
    if (!Instance()->GetAudioItem(audioID)) {
        CustomDebug::LogWarning("Audio item with name '" + std::string(audioID) + "' does not exist");
        return false;
    }
    bool any = false;
    for (SoundObject* so : GetPlayingAudioObjects(audioID, false)) {
        if (so->IsPaused()) continue;
        so->Stop(fadeOut);
        any = true;
    }
    return any;
}

bool SoundsManager::Stop(std::string_view audioID, engine::Transform* parentTransform, float fadeOut) {
    if (!Instance()->GetAudioItem(audioID)) {
        CustomDebug::LogWarning("Audio item with name '" + std::string(audioID) + "' does not exist");
        return false;
    }
    bool any = false;
    for (SoundObject* so : GetPlayingAudioObjects(audioID, false)) {
        if (so->IsPaused()) continue;
        any = true;
        if (so->transform()->parent() == parentTransform) so->Stop(fadeOut);
    }
    return any;
}

void SoundsManager::StopAllSounds(float fadeOut) {
    for (SoundObject* so : GetPlayingAudioObjects({}, true)) so->Stop(fadeOut);
}

void SoundsManager::PauseAllSounds(bool isPaused, std::string_view pauseSource) {
    // Asks for paused objects too, since resuming has to reach them.
    for (SoundObject* so : GetPlayingAudioObjects({}, true)) so->Pause(isPaused, pauseSource, 0.0f);
}

void SoundsManager::PauseCategory(std::string_view categoryName, std::string_view pauseSource) {
    for (SoundObject* so : GetPlayingAudioObjects({}, false)) {
        if (!so->IsPaused() && so->DoesBelongToCategory(categoryName)) so->Pause(true, pauseSource, 0.0f);
    }
}

// Lists streamed variants only, paused ones included, and may hold a name more than once.
// StreamingAudioBuffer keeps these clips when it makes room. The call also refills the shared
// object list.
const std::vector<std::string>& SoundsManager::GetUsedAudioClipNames() {
    auto& names = statics().matchesListString;
    names.clear();
    for (SoundObject* so : GetPlayingAudioObjects({}, true)) {
        SoundSubItem* sub = so->SubItem();
        if (sub && sub->SubItemType() == SoundClipType::StreamingClip) names.push_back(sub->Name());
    }
    return names;
}

// The assigned reference takes precedence over a scene search. The result is kept and looked up
// again only once the reference is empty.
engine::AudioListener* SoundsManager::GetCurrentAudioListener() {
    if (!currentAudioListener) {
        if (AudioListenerReference) {
            currentAudioListener = AudioListenerReference.get();
        } else if (engine::Engine* e = engine::Engine::Current()) {
            currentAudioListener = e->FindObjectOfType<engine::AudioListener>();
        }
    }
    return currentAudioListener.get();
}

// [SECTION] Music

SoundObject* SoundsManager::PlayMusic(std::string_view audioID) {
    SoundsManager* m = Instance();
    engine::AudioListener* listener = m->GetCurrentAudioListener();
    if (!listener) {
        CustomDebug::LogWarning("No AudioListener found in the scene");
        return nullptr;
    }
    auto& s = statics();
    // The old track gets its own fade-out and is stopped before the new one starts, so the two can
    // overlap while it fades.
    if (SoundObject* current = s.currentMusic.get(); current && current->IsPlaying()) {
        current->Stop(current->SubItem() ? current->SubItem()->FadeOut : 0.0f);
    }
    SoundObject* so = m->PlayAt(audioID, listener->position() + listener->forward(), nullptr);
    // Stored even when null: if the new play yields nothing, there is no current music any more.
    s.currentMusic = so;
    if (so) so->IsMusic = true;
    return so;
}

bool SoundsManager::StopMusic(float fadeOut) {
    auto& s = statics();
    SoundObject* current = s.currentMusic.get();
    if (!current) return false;
    current->Stop(fadeOut);
    // Forgotten at once, even if the fade is still running, so GetCurrentMusic returns null from
    // here on.
    s.currentMusic = nullptr;
    return true;
}

bool SoundsManager::PauseMusic(float fadeOut) {
    SoundObject* current = statics().currentMusic.get();
    if (!current) return false;
    current->Pause(true, "", fadeOut);
    return true;
}

bool SoundsManager::UnpauseMusic() {
    SoundObject* current = statics().currentMusic.get();
    if (!current || !current->IsPaused()) return false;
    // Uses the same empty source name as PauseMusic.
    current->Pause(false, "", 0.0f);
    return true;
}

bool SoundsManager::IsMusicPaused() {
    SoundObject* current = statics().currentMusic.get();
    return current && current->IsPaused();
}

SoundObject* SoundsManager::GetCurrentMusic() { return statics().currentMusic.get(); }

// [SECTION] Frame

double SoundsManager::SystemTime() { return statics().systemTime; }

// Adds up real-time steps from the first tick. Launch times of 5.0, 5.1 and 5.3 give clock values
// of 0, 0.1 and 0.3.
void SoundsManager::UpdateSystemTime() {
    auto& s = statics();
    const double t = ::SystemTime::timeSinceLaunch();
    if (s.lastSystemTime < 0.0) {
        s.systemDeltaTime = 0.0;
        s.systemTime = 0.0;
    } else {
        s.systemDeltaTime = t - s.lastSystemTime;
        s.systemTime += s.systemDeltaTime;
    }
    s.lastSystemTime = t;
}

void SoundsManager::UpdateListenerPosition() {
    engine::AudioListener* listener = GetCurrentAudioListener();
    if (!listener) return;
    const engine::Vector3 p = listener->position();
    // The position is passed on only when it has changed since the last frame.
    if (p != listenerLastPosition) KXSoundManager::SetListenerPosition(p);
    listenerLastPosition = p;
}

void SoundsManager::Update() {
    UpdateListenerPosition();
    UpdateSystemTime();
}

// Has its own source name, distinct from the one SetDisableAudio uses.
void SoundsManager::OnApplicationPause(bool paused) { PauseAllSounds(paused, "OnApplicationPause"); }

void SoundsManager::OnDestroy() {
    // Sounds are stopped without a fade before the base class tears down the singleton.
    StopAllSounds(0.0f);
    SingletonBehaviour::OnDestroy();
}
