#pragma once
#include <string_view>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"

class SoundObject;

// The game's sound front end. Only the play call so far; it plays nothing
// yet.
class AudioManager : public SingletonBehaviour<AudioManager> {
public:
    void PlayAudioWithKey(std::string_view audioKey, engine::Action<SoundObject*> callback = nullptr);
};
