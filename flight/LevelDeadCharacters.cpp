// Dead penguins of earlier runs: their store, placing, hits and clearing.
#include <cmath>

#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/CustomPrefs.h"
#include "framework/pebblejson/Json.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "progression/ContentManager.h"

namespace {
// The whole list lives under this one key as a single JSON string. Changing the key would leave
// lists that players already have unread.
constexpr const char* kDeadCharactersKey = "dead_characters";

// Overwrites the complete stored list. Callers bring deadFlyingCharactersSettings up to date
// first, so memory and store agree afterwards.
void Store(const std::vector<Level::DeadFlyingCharacter>& list) {
    CustomPrefs::SetString(kDeadCharactersKey, PebbleJSON::Json::Serialize(list));
}
}  // namespace

// Reads the store again on each call and returns the member it fills, so a later call can change
// the list behind the reference. With nothing stored, the list in memory is returned unchanged.
const std::vector<Level::DeadFlyingCharacter>& Level::DeadFlyingCharactersSettings() {
    const std::string text = CustomPrefs::GetString(kDeadCharactersKey);
    if (text.empty()) return deadFlyingCharactersSettings;
    try {
        deadFlyingCharactersSettings = PebbleJSON::Json::Deserialize<std::vector<DeadFlyingCharacter>>(text);
    } catch (const std::exception&) {
        // A damaged store counts as empty; the next stored penguin writes a valid list.
        deadFlyingCharactersSettings.clear();
    }
    return deadFlyingCharactersSettings;
}

// Takes a working copy of the stored list. Placing removes entries from this copy only, so the
// store keeps them for later runs.
void Level::LoadDeadFlyingCharacters() {
    currentDeadCharacterSettings = DeadFlyingCharactersSettings();
    currentDeadCharactersCount = deadFlyingCharactersCount;
}

// Stored places are negative, so adding the distance gives the gap. An entry at -3200 is 1200 away
// at distance 2000 and waits; at distance 2500 it is 700 away and is placed.
void Level::PlaceDeadFlyingCharactersInReach() {
    // Runs backwards so that erasing entry i doesn't move the entries still to be visited. The
    // test comes before the decrement takes effect, so an empty list is skipped without index
    // wrap-around.
    for (std::size_t i = currentDeadCharacterSettings.size(); i-- > 0;) {
        if (std::fabs(currentDeadCharacterSettings[i].xPosition + distance) >
            MAX_DISTANCE_BETWEEN_DEAD_CHARACTER_AND_CAMERA) {
            continue;
        }
        // Copied because the erase below would invalidate a reference. The entry is removed before
        // creation, so it is tried once per loaded list.
        const DeadFlyingCharacter entry = currentDeadCharacterSettings[i];
        currentDeadCharacterSettings.erase(currentDeadCharacterSettings.begin() + static_cast<std::ptrdiff_t>(i));
        CreateDeadFlyingCharacter(entry);
    }
}

void Level::CreateDeadFlyingCharacter(const DeadFlyingCharacter& entry) {
    ContentManager* content = ContentManager::InstanceIfExist();
    if (!content || content->DeadFlyingCharacterTemplate().empty()) return;
    engine::GameObject* made =
        engine::Instantiate(std::string_view(content->DeadFlyingCharacterTemplate().name()), engine::Vector3{},
                            engine::Quaternion::identity(), deadFlyingCharactersParentTransform);
    DeadCharacter* dead = made ? made->GetComponent<DeadCharacter>() : nullptr;
    if (!dead) return;
    // A penguin that died without a special animation lies in the dead
    // character's first pose, not in an animation without a name.
    std::string_view animation = entry.animationName;
    if (animation.empty() && !dead->animations.empty()) animation = dead->animations.front().idleAnimation;
    if (auto* skeleton = made->GetComponentInChildren<engine::SkeletonAnimation>()) {
        if (skeleton->state() && !animation.empty()) skeleton->state()->SetAnimation(0, animation, true);
    }
    // Stored places are negative distances.
    dead->Init(relativeDeadCharactersSpeed, CourseMarkerXPosition(-entry.xPosition));
    // The course position passed to Init is relative to the start, so the x where the flight began
    // is added afterwards.
    made->transform()->Translate({initialCurrentFlyingChatacterXPosition, 0.0f, 0.0f});
    // Both vectors share their indexes: the entry at i belongs to the character at i. Change them
    // together.
    deadFlyingCharacters.push_back(dead);
    deadFlyingCharacterEntries.push_back(entry);
}

void Level::UpdateDeadFlyingCharacters(engine::Vector3 move, float cameraLeftX, float cameraRightX) {
    for (DeadCharacter* dead : deadFlyingCharacters) {
        if (dead) dead->UpdateDeadCharacter(move, cameraLeftX, cameraRightX);
    }
    // Penguins that were hit still need the course movement, or they would stop following it.
    for (DeadCharacter* dead : removedDeadFlyingCharacters) {
        if (dead) dead->UpdateDeadCharacter(move, cameraLeftX, cameraRightX);
    }
}

// Drops a hit penguin from the store and moves it to the removed list. If it isn't among the
// placed ones, placed keeps the list size and neither list changes.
void Level::DeadCharacter_OnDeadFlyingCharacterRemoved(DeadCharacter* dead) {
    DeadFlyingCharacter entry;
    std::size_t placed = deadFlyingCharacters.size();
    for (std::size_t i = 0; i < deadFlyingCharacters.size(); ++i) {
        if (deadFlyingCharacters[i] == dead) {
            placed = i;
            entry = deadFlyingCharacterEntries[i];
            break;
        }
    }
    std::vector<DeadFlyingCharacter> stored = DeadFlyingCharactersSettings();
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        // The exact comparison of x relies on places being stored as whole numbers.
        if (it->animationName == entry.animationName && it->xPosition == entry.xPosition) {
            // An entry without an animation name stays in the store even after a hit. The loop
            // ends at the first match, so of two equal entries one remains, and the iterator isn't
            // used after the erase.
            if (!it->animationName.empty()) {
                stored.erase(it);
                deadFlyingCharactersSettings = stored;
                Store(deadFlyingCharactersSettings);
            }
            break;
        }
    }
    if (placed < deadFlyingCharacters.size()) {
        deadFlyingCharacters.erase(deadFlyingCharacters.begin() + static_cast<std::ptrdiff_t>(placed));
        deadFlyingCharacterEntries.erase(deadFlyingCharacterEntries.begin() + static_cast<std::ptrdiff_t>(placed));
        // Kept instead of destroyed here, so updates go on until DestroyDeadFlyingCharaters clears
        // both lists.
        removedDeadFlyingCharacters.push_back(dead);
    }
}

// Records the penguin only in the Finish state, after at least the minimum distance, and not when
// it was eaten. With a start at 5, rest at -145.25 and a multiplier of 10, the place is -1502.5,
// stored as -1502.
void Level::AddDeadFlyingCharacterToList() {
    if (currentLevelState != LevelState::Finish || distance < minDeadFlyingCharacterDistance) return;
    if (!currentFlyingCharacter || currentFlyingCharacter->deathType == FlyingCharacterDeathType::Eaten) return;
    DeadFlyingCharacter entry;
    // Halves go to the even neighbour (the default rounding mode).
    entry.xPosition = std::nearbyint((CurrentFlyingCharacterPosition().x - initialCurrentFlyingChatacterXPosition) *
                                     currentScoreMultiplier);
    // May be empty; CreateDeadFlyingCharacter then uses the first idle animation.
    entry.animationName = currentFlyingCharacter->SpecialDeadAnimationName();
    entry.skinName = currentFlyingCharacter->SkinAnimationName();
    deadFlyingCharactersSettings.push_back(std::move(entry));
    // New entries go to the back, so the front is the oldest. With a limit of 5, the sixth entry
    // pushes out the first.
    if (static_cast<int>(deadFlyingCharactersSettings.size()) > currentDeadCharactersCount) {
        deadFlyingCharactersSettings.erase(deadFlyingCharactersSettings.begin());
    }
    Store(deadFlyingCharactersSettings);
}

// Clears what is placed in the scene, including hit penguins; the stored list isn't touched.
void Level::DestroyDeadFlyingCharaters() {
    for (DeadCharacter* dead : deadFlyingCharacters) {
        if (dead) engine::Object::Destroy(dead->gameObject());
    }
    for (DeadCharacter* dead : removedDeadFlyingCharacters) {
        if (dead) engine::Object::Destroy(dead->gameObject());
    }
    deadFlyingCharacters.clear();
    deadFlyingCharacterEntries.clear();
    removedDeadFlyingCharacters.clear();
}
