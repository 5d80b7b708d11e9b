/*
 * Gives the finishing scenes their common behaviour: static started and ended events, one sound,
 * and the return of pooled effects. StartFatality and StopFatality announce the scene by its type,
 * while ReleaseFatality cleans up before the object is destroyed. Stopping alone does not remove
 * anything.
 */
#include "flight/FatalityBase.h"

#include "flight/AudioManager.h"
#include "framework/pool/PoolableObjectInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "screens/GUIPopup.h"
#include "world/ParticleSystemHandler.h"

namespace {
struct Statics {
    engine::Event<FatalityType> onFatalityStarted;
    engine::Event<FatalityType> onFatalityEnded;
};
// The events are created on first use, and the registered reset puts fresh ones in their place.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"FatalityBase", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<FatalityType>& FatalityBase::OnFatalityStarted() { return statics().onFatalityStarted; }
engine::Event<FatalityType>& FatalityBase::OnFatalityEnded() { return statics().onFatalityEnded; }

void FatalityBase::OnEnable() { GUIPopup::OnHide() += {this, &FatalityBase::GUIPopup_OnHide}; }

// Removal needs the same object and method pair that OnEnable added.
void FatalityBase::OnDisable() { GUIPopup::OnHide() -= {this, &FatalityBase::GUIPopup_OnHide}; }

void FatalityBase::StartFatality(engine::Vector3) {
    OnFatalityStarted().Invoke(fatalityType);
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(falalitySound);
}

void FatalityBase::StopFatality() { OnFatalityEnded().Invoke(fatalityType); }

void FatalityBase::ReleaseFatality() {
    if (AudioManager* audio = AudioManager::InstanceIfExist(); audio && !falalitySound.empty()) {
        audio->StopAudioWithKey(falalitySound);
    }
    // One-shot effects still playing under the scene go back with it, not down with it.
    for (ParticleSystemHandler* effect : gameObject()->GetComponentsInChildren<ParticleSystemHandler>(true)) {
        // Effects without pool data or without a pool are left to be destroyed with the scene, and
        // the inPool test keeps an effect from being returned twice.
        auto* info = effect->GetComponent<Modules::General::Obsolete::PoolableObjectInfo>();
        if (info && info->GetPool() && !info->inPool) ParticleSystemPoolHelper::ReturnToPool(effect);
    }
}

// The scene's sound ends early when the MoneyFlying popup hides; other popups leave it playing.
void FatalityBase::GUIPopup_OnHide(GUIPopup* popup) {
    if (!popup || popup->PopupType() != GUIPopupType::MoneyFlying) return;
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->StopAudioWithKey(falalitySound);
}
