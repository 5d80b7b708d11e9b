/*
 * Passes playback to KXSoundManager and keeps a map from play id to object so the engine's answers
 * can be routed back. OnPlay makes the id, starts the sound and registers it; LateUpdate resends
 * dirty parameters; StopSound ends it and unregisters. A stop answer clears isPlaying in
 * KXCallback, and the base LateUpdate then finds the object finished unless it is paused or
 * waiting to start.
 */
#include "audio/NativeSoundObject.h"

#include <unordered_map>

#include "audio/KXSoundManager.h"
#include "audio/SoundSubItem.h"
#include "framework/CustomDebug.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(NativeSoundObject);

namespace {
struct Statics {
    int globalCounter = 0;
    std::unordered_map<std::string, engine::Ref<NativeSoundObject>> playingSounds;
    bool subscribed = false;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"NativeSoundObject", [] { s = Statics{}; }};
    return s;
}
void Subscribe() {
    Statics& s = statics();
    if (s.subscribed) return;
    const engine::Action<std::string> handler(&NativeSoundObject::KXCallback);
    // Removing before adding keeps the handler on the event once, even if a static reset cleared
    // the subscribed flag but not the event.
    KXSoundManager::OnStoppedSound().Remove(handler);
    KXSoundManager::OnStoppedSound().Add(handler);
    s.subscribed = true;
}
}  // namespace

void NativeSoundObject::Register(NativeSoundObject* so, const std::string& id) {
    auto& sounds = statics().playingSounds;
    if (sounds.contains(id)) {
        CustomDebug::LogError("register Native Sound Object twice : " + (so ? so->name() : std::string("null")));
        return;
    }
    sounds.emplace(id, so);
}

void NativeSoundObject::Unregister(NativeSoundObject*, const std::string& id) { statics().playingSounds.erase(id); }

bool NativeSoundObject::IsRegistered(const std::string& id) { return statics().playingSounds.contains(id); }

// The map entry stays until StopSound; an unknown id, or one whose reference reads null, is
// ignored.
void NativeSoundObject::KXCallback(std::string uid) {
    auto& sounds = statics().playingSounds;
    auto it = sounds.find(uid);
    if (it == sounds.end()) return;
    NativeSoundObject* so = it->second.get();
    if (!so) return;
    so->isPlaying = false;
    if (so->Callback()) so->Callback()();
}

void NativeSoundObject::Awake() {
    SoundObject::Awake();
    Subscribe();
}

engine::Vector3 NativeSoundObject::PositionToReport() {
    engine::Vector3 p = transform()->position();
    if (OverrideZAxis()) p.z = ZAxisPosition();
    return p;
}

void NativeSoundObject::OnPlay() {
    Statics& s = statics();
    s.globalCounter += 1;
    const std::string guid = subItem ? subItem->clipref.assetGUID : std::string();
    // The counter tells plays of one clip apart: asset id abc gives abc__1 if played first and
    // abc__2 if played again next.
    uniqueID = guid + "__" + std::to_string(s.globalCounter);
    const std::string path = subItem ? subItem->clipref.StreamingAssetPath() : std::string();
    KXSoundManager::PlaySound(uniqueID, path, TotalVolume(), Pitch(), Loop(), PositionToReport(), MinDistance(),
                              MaxDistance(), 0);
    Register(this, uniqueID);
}

void NativeSoundObject::ApplyPause() { KXSoundManager::PauseSound(uniqueID, isPaused); }

void NativeSoundObject::StopSound() {
    SoundObject::StopSound();
    KXSoundManager::StopSound(uniqueID);
    Unregister(this, uniqueID);
}

void NativeSoundObject::LateUpdate() {
    const engine::Vector3 p = transform()->position();
    // Compares the raw position, before any z override, since moving the transform goes through no
    // setter that would mark the object dirty.
    if (!(p == lastPosition)) {
        lastPosition = p;
        isDirty = true;
    }
    if (isDirty) {
        KXSoundManager::UpdateSound(uniqueID, TotalVolume(), Pitch(), Loop(), PositionToReport(), MinDistance(),
                                    MaxDistance(), 0);
    }
    // Must come last: the base call clears isDirty, so calling it earlier would drop the pending
    // update.
    SoundObject::LateUpdate();
}
