/*
 * Plays a sound whose clip has to be loaded first. Play hands the request to the streaming buffer,
 * and when the buffer calls back, OnClipLoaded puts the clip on the source and runs the base class
 * Play with the delay and fade captured at the request.
 */
#include "audio/StreamingSoundObject.h"

#include "audio/KXSoundsSettings.h"
#include "audio/SoundSubItem.h"
#include "audio/SoundsManager.h"
#include "audio/StreamingAudioBuffer.h"
#include "framework/CustomDebug.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/SettingsRegistry.h"

ENGINE_REGISTER_COMPONENT(StreamingSoundObject);
ENGINE_REGISTER_SETTINGS(KXSoundsSettings);

void StreamingSoundObject::Play(float delay, float fadeIn) {
    waitForLoading = true;
    isPaused = true;  // not finished while it waits
    isStopped = false;
    SoundsManager* manager = SoundsManager::Instance();
    if (!manager || !subItem) return;
    // The load can outlast this object, so the callback holds a Ref and does nothing once it reads
    // null.
    engine::Ref<StreamingSoundObject> self(this);
    const std::string name = subItem->Name();
    manager->GetStreamingAudioBuffer()->LoadClip(name, subItem->clipref.FullPath().value_or(std::string()),
                                                 subItem->AndroidIsStreaming,
                                                 [self, delay, fadeIn](std::shared_ptr<engine::AudioClip> clip) {
                                                     if (StreamingSoundObject* so = self.get())
                                                         so->OnClipLoaded(std::move(clip), delay, fadeIn);
                                                 });
}

void StreamingSoundObject::OnClipLoaded(std::shared_ptr<engine::AudioClip> clip, float delay, float fadeIn) {
    if (!clip) {
        CustomDebug::LogWarning("Loaded audio clip is null. Name : " + (subItem ? subItem->Name() : std::string()));
        return;
    }
    waitForLoading = false;
    // The clip has to be on the source before the base Play starts it.
    Source()->SetClip(std::move(clip));
    SingleSoundObject::Play(delay, fadeIn);
}

// Not a pure query: a call that finds the sound neither playing, paused nor waiting to start runs
// the callback before it returns true.
bool StreamingSoundObject::IsFinish() {
    if (isPlaying || isPaused || IsWaitingToStart()) return false;
    if (Callback()) Callback()();
    return true;
}
