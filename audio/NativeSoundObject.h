/*
 * Replaces the base class's output hooks with calls keyed by uniqueID, which OnPlay renews. The
 * static functions share one id map across objects.
 */
#pragma once
#include <string>

#include "audio/SoundObject.h"
#include "platform/math/Vector3.h"

// A sound object played by the native sound engine, by a unique id.
class NativeSoundObject : public SoundObject {
public:
    const std::string& UniqueID() const { return uniqueID; }

    static void Register(NativeSoundObject* so, const std::string& uniqueID);
    static void Unregister(NativeSoundObject* so, const std::string& uniqueID);
    static void KXCallback(std::string uid);
    static bool IsRegistered(const std::string& uniqueID);

    void Awake() override;
    void ApplyPause() override;
    void OnPlay() override;
    void StopSound() override;
    void LateUpdate() override;

private:
    engine::Vector3 PositionToReport();

    std::string uniqueID;
    // Transform position at the last check, without the z override.
    engine::Vector3 lastPosition{0, 0, 0};
};
