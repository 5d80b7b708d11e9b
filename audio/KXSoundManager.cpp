/*
 * Passes sound commands on to native entry points, which have empty bodies here, so the commands
 * have no audible effect. Each command first makes sure that the two callbacks are registered, and
 * what those callbacks receive goes out to subscribers as events. The events and the initialised
 * flag live in one shared state.
 */
#include "audio/KXSoundManager.h"

#include "framework/CustomDebug.h"
#include "platform/core/StaticState.h"

namespace {
struct Statics {
    engine::Event<std::string> onStoppedSound;
    engine::Event<std::string> onErrorSound;
    bool initialized = false;
};
// The state is made on first use, and the reset is registered once along with it. A reset drops
// all subscribers and clears the flag, so the next command initialises again.
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"KXSoundManager", [] { s = Statics{}; }};
    return s;
}

// The native sound engine's entry points: no native engine here.
void KXSoundsManagerInit(int, KXSoundManager::KXCallbackDelegate, KXSoundManager::KXCallbackDelegate) {}
void KXSoundsManagerPlaySound(std::string_view, std::string_view, float, float, bool, float, float, float, float, float,
                              int) {}
void KXSoundsManagerUpdateSound(std::string_view, float, float, bool, float, float, float, float, float, int) {}
void KXSoundsManagerStopSound(std::string_view) {}
void KXSoundsManagerPauseSound(std::string_view, bool) {}
void KXSoundsManagerSetListenerPosition(float, float, float) {}
}  // namespace

engine::Event<std::string>& KXSoundManager::OnStoppedSound() { return statics().onStoppedSound; }
engine::Event<std::string>& KXSoundManager::OnErrorSound() { return statics().onErrorSound; }

void KXSoundManager::Initialize() {
    Statics& s = statics();
    // Makes repeated calls harmless, which lets every command call this first.
    if (s.initialized) return;
    KXSoundsManagerInit(SOURCE_AMOUNT, &OnStoppedSoundCallback, &OnErrorSoundCallback);
    s.initialized = true;
}

bool KXSoundManager::IsInitialized() { return statics().initialized; }

void KXSoundManager::PlaySound(std::string_view uid, std::string_view filePath, float volume, float pitch, bool looped,
                               engine::Vector3 position, float minDistance, float maxDistance, int rolloff) {
    Initialize();
    KXSoundsManagerPlaySound(uid, filePath, volume, pitch, looped, position.x, position.y, position.z, minDistance,
                             maxDistance, rolloff);
}

// The file name doubles as the uid, so StopSound takes that same name, and two plays of one file
// share a uid.
void KXSoundManager::PlaySound(std::string_view fileName) {
    PlaySound(fileName, fileName, 1.0f, 1.0f, false, engine::Vector3{0, 0, 0}, 1.0f, 500.0f, 0);
}

void KXSoundManager::UpdateSound(std::string_view uid, float volume, float pitch, bool looped, engine::Vector3 position,
                                 float minDistance, float maxDistance, int rolloff) {
    Initialize();
    KXSoundsManagerUpdateSound(uid, volume, pitch, looped, position.x, position.y, position.z, minDistance, maxDistance,
                               rolloff);
}

void KXSoundManager::StopSound(std::string_view uid) {
    Initialize();
    KXSoundsManagerStopSound(uid);
}

void KXSoundManager::PauseSound(std::string_view uid, bool pause) {
    Initialize();
    KXSoundsManagerPauseSound(uid, pause);
}

void KXSoundManager::SetListenerPosition(engine::Vector3 position) {
    Initialize();
    KXSoundsManagerSetListenerPosition(position.x, position.y, position.z);
}

// A null uid becomes an empty text, since a std::string must not be built from null.
void KXSoundManager::OnStoppedSoundCallback(const char* uid) { statics().onStoppedSound.Invoke(uid ? uid : ""); }

void KXSoundManager::OnErrorSoundCallback(const char* error) {
    const std::string text = error ? error : "";
    // Logged before the event, so an error leaves a trace even with no subscribers.
    CustomDebug::Log(text);
    statics().onErrorSound.Invoke(text);
}
