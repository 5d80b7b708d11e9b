#pragma once
#include <string>
#include <vector>

#include "flight/FatalityType.h"
#include "framework/SingletonBehaviour.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"

class FatalityBase;
class FlyingCharacter;

// Decides whether a finishing scene plays around the penguin after a run,
// which one (never the same type twice in a row, preferred types first), and
// removes it when the next run is built.
class FatalityManager : public SingletonBehaviour<FatalityManager> {
public:
    float fatalityChance = 0.5f;
    std::vector<engine::TemplateRef> recordFatalities;
    std::vector<engine::TemplateRef> nonRecordFatalities;
    std::vector<FatalityType> necessaryFatalitiesTypes;
    std::vector<std::string> flyingCharacterFatalitySharkAnimationNames;
    std::vector<std::string> flyingCharacterNonFatalityTwerkAnimationNames;
    std::vector<std::string> flyingCharacterNonFatalityNinjaAnimationNames;

    template <class V>
    void Fields(V& v) {
        v("fatalityChance", fatalityChance);
        v("recordFatalities", recordFatalities);
        v("nonRecordFatalities", nonRecordFatalities);
        v("necessaryFatalitiesTypes", necessaryFatalitiesTypes);
        v("flyingCharacterFatalitySharkAnimationNames", flyingCharacterFatalitySharkAnimationNames);
        v("flyingCharacterNonFatalityTwerkAnimationNames", flyingCharacterNonFatalityTwerkAnimationNames);
        v("flyingCharacterNonFatalityNinjaAnimationNames", flyingCharacterNonFatalityNinjaAnimationNames);
    }

    FatalityType lastActiveFatalityType = FatalityType::None;
    std::vector<const engine::TemplateRef*> availableFatalities;
    std::vector<const engine::TemplateRef*> necessaryAvailableFatalities;
    engine::Ref<FatalityBase> activeFatality;
    engine::Ref<FlyingCharacter> currentFlyingCharacter;

    // False when no scene plays (the level then finishes at once).
    bool StartFatality(FlyingCharacter* flyingCharacter, bool isRecordFatality);
    void StopFatality();
    bool IsFatalityAvailable(FatalityType type) const;

    // The type a fatality template names, None when it names none.
    static FatalityType FatalityTypeOf(const engine::TemplateRef& fatalityTemplate);

private:
    std::string CurrentFlyingCharacterAnimationName() const;
};
