#pragma once
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"

// The bridge to the native sound engine. Its native entry points do nothing
// on this platform; the calls keep the shape the sound objects expect.
class KXSoundManager {
public:
    using KXCallbackDelegate = void (*)(const char*);
    static constexpr int SOURCE_AMOUNT = 28;

    static engine::Event<std::string>& OnStoppedSound();
    static engine::Event<std::string>& OnErrorSound();

    static void Initialize();
    static bool IsInitialized();
    static void PlaySound(std::string_view uid, std::string_view filePath, float volume, float pitch, bool looped,
                          engine::Vector3 position, float minDistance, float maxDistance, int rolloff);
    static void PlaySound(std::string_view fileName);
    static void UpdateSound(std::string_view uid, float volume, float pitch, bool looped, engine::Vector3 position,
                            float minDistance, float maxDistance, int rolloff);
    static void StopSound(std::string_view uid);
    static void PauseSound(std::string_view uid, bool pause);
    static void SetListenerPosition(engine::Vector3 position);

    // Entry points of the native side's answers.
    static void OnStoppedSoundCallback(const char* uid);
    static void OnErrorSoundCallback(const char* error);
};
