/*
 * Ignores both arguments, so the callback is never called.
 */
#include "audio/AudioManager.h"

void AudioManager::PlayAudioWithKey(std::string_view, engine::Action<SoundObject*>) {}
