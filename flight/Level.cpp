/*
 * Connects the running level to the rest of the game and answers questions about its current
 * penguin, distance and background. The static events at the top are raised by the level and
 * listened to elsewhere, while OnEnable and OnDisable attach and detach this instance's own
 * handlers to the events of other classes. The getters read the current penguin and fall back to a
 * zero or null value when there is none. The offset and parallax methods all use the horizontal
 * decal speed of the current background, so a background change alters their results from then on.
 */
#include "flight/Level.h"

#include <algorithm>
#include <cmath>

#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/DeadCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomGUI.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/BigboardMap.h"
#include "screens/BitsChoosingPopup.h"
#include "screens/GUIScreen.h"
#include "screens/GUIUpgradeControl.h"
#include "screens/GameScreen.h"
#include "screens/LeaderboardScrollView.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/IceHoleObstacle.h"
#include "world/ParallaxObjects.h"

ENGINE_REGISTER_COMPONENT(Level);

namespace {
// The events sit in one struct so that a single assignment can replace them all on a static reset.
// An event added here is covered by the reset without further code.
struct Statics {
    engine::Event<LevelState, engine::Vector3> onLevelStateChanged;
    engine::Event<float> onDistanceChanged;
    engine::Event<engine::Vector2> onFlyingStart;
    engine::Event<> onAbilityStartActive;
    engine::Event<> onBestScoreLineReached;
    engine::Event<> onLeagueLineReached;
    engine::Event<float> onScoreMultiplierUpdate;
    engine::Event<float, float> onBoardEndFalling;
    engine::Event<int, engine::Vector3> onCollisionWithObstacle;
};
// Built on first use, so a subscriber that runs early, even during static initialisation, still
// finds constructed events. The reset hook is registered once, by the first call.
Statics& statics() {
    static Statics s;
    // The lambda needs no capture because s has static storage. It assigns to s instead of
    // rebuilding it, so references handed out by the accessors below still refer to the same event
    // objects after a reset.
    static engine::StaticReset reset{"Level", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<LevelState, engine::Vector3>& Level::OnLevelStateChanged() { return statics().onLevelStateChanged; }
engine::Event<float>& Level::OnDistanceChanged() { return statics().onDistanceChanged; }
engine::Event<engine::Vector2>& Level::OnFlyingStart() { return statics().onFlyingStart; }
engine::Event<>& Level::OnAbilityStartActive() { return statics().onAbilityStartActive; }
engine::Event<>& Level::OnBestScoreLineReached() { return statics().onBestScoreLineReached; }
engine::Event<>& Level::OnLeagueLineReached() { return statics().onLeagueLineReached; }
engine::Event<float>& Level::OnScoreMultiplierUpdate() { return statics().onScoreMultiplierUpdate; }
engine::Event<float, float>& Level::OnBoardEndFalling() { return statics().onBoardEndFalling; }
engine::Event<int, engine::Vector3>& Level::OnCollisionWithObstacle() { return statics().onCollisionWithObstacle; }

// Every subscription here has a counterpart in OnDisable with the same event, object and method.
// Add or remove them in pairs.
void Level::OnEnable() {
    GameScreen::OnMainButtonClicked() += {this, &Level::GameScreen_OnMainButtonClicked};
    GameScreen::OnMainButtonReleased() += {this, &Level::GameScreen_OnMainButtonReleased};
    FlyingCharacter::OnFlyingCharacterStateChanged() += {this, &Level::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnCollide() += {this, &Level::FlyingCharacter_OnCollide};
    BeatingCharacter::OnBeat() += {this, &Level::BeatingCharacter_OnBeat};
    DeadCharacter::OnDeadFlyingCharacterRemoved() += {this, &Level::DeadCharacter_OnDeadFlyingCharacterRemoved};
    GUIScreen::OnHide() += {this, &Level::GUIScreen_OnHide};
    GameManager::OnGameStart() += {this, &Level::GameManager_OnGameStart};
    GameManager::OnGamePause() += {this, &Level::GameManager_OnGamePause};
    GameManager::OnGameSuspend() += {this, &Level::GameManager_OnGameSuspend};
    BigboardMap::OnBigboardAppear() += {this, &Level::BigboardMap_OnBigboardAppear};
    LeaderboardScrollView::OnScrollFinish() += {this, &Level::LeaderboardScrollView_OnScrollFinish};
    BackgroundManager::OnNeedChangeBackground() += {this, &Level::BackgroundManager_OnNeedChangeBackground};
    GUIUpgradeControl::OnUpgradeBought() += {this, &Level::GUIUpgradeControl_OnUpgradeBought};
    BitsChoosingPopup::OnNewBitSelected() += {this, &Level::BitsChoosingPopup_OnNewBitSelected};
    FlyingCharacter::OnCrapStart() += {this, &Level::FlyingCharacter_OnCrapStart};
    GUIScreen::OnShow() += {this, &Level::GUIScreen_OnShow};
    BeatingCharacter::OnShot() += {this, &Level::BeatingCharacter_OnShot};
    BeatingCharacter::OnWhack() += {this, &Level::BeatingCharacter_OnWhack};
    FlyingCharacter::OnWhackFinished() += {this, &Level::FlyingCharacter_OnWhackFinished};
    CustomGUI::OnDebugGUI() += {this, &Level::CustomGUI_OnDebugGUI};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &Level::UpgradeManager_OnUpgradeLeveledUp};
    IceHoleObstacle::OnIceHoleEntered() += {this, &Level::IceHoleObstacle_OnIceHoleEntered};
}

// The events are static and can outlive this component, so each handler has to be detached here;
// one left behind could be called on a disabled or destroyed level.
void Level::OnDisable() {
    GameScreen::OnMainButtonClicked() -= {this, &Level::GameScreen_OnMainButtonClicked};
    GameScreen::OnMainButtonReleased() -= {this, &Level::GameScreen_OnMainButtonReleased};
    FlyingCharacter::OnFlyingCharacterStateChanged() -= {this, &Level::FlyingCharacter_OnFlyingCharacterStateChanged};
    FlyingCharacter::OnCollide() -= {this, &Level::FlyingCharacter_OnCollide};
    BeatingCharacter::OnBeat() -= {this, &Level::BeatingCharacter_OnBeat};
    DeadCharacter::OnDeadFlyingCharacterRemoved() -= {this, &Level::DeadCharacter_OnDeadFlyingCharacterRemoved};
    GUIScreen::OnHide() -= {this, &Level::GUIScreen_OnHide};
    GameManager::OnGameStart() -= {this, &Level::GameManager_OnGameStart};
    GameManager::OnGamePause() -= {this, &Level::GameManager_OnGamePause};
    GameManager::OnGameSuspend() -= {this, &Level::GameManager_OnGameSuspend};
    BigboardMap::OnBigboardAppear() -= {this, &Level::BigboardMap_OnBigboardAppear};
    LeaderboardScrollView::OnScrollFinish() -= {this, &Level::LeaderboardScrollView_OnScrollFinish};
    BackgroundManager::OnNeedChangeBackground() -= {this, &Level::BackgroundManager_OnNeedChangeBackground};
    GUIUpgradeControl::OnUpgradeBought() -= {this, &Level::GUIUpgradeControl_OnUpgradeBought};
    BitsChoosingPopup::OnNewBitSelected() -= {this, &Level::BitsChoosingPopup_OnNewBitSelected};
    FlyingCharacter::OnCrapStart() -= {this, &Level::FlyingCharacter_OnCrapStart};
    GUIScreen::OnShow() -= {this, &Level::GUIScreen_OnShow};
    BeatingCharacter::OnShot() -= {this, &Level::BeatingCharacter_OnShot};
    BeatingCharacter::OnWhack() -= {this, &Level::BeatingCharacter_OnWhack};
    FlyingCharacter::OnWhackFinished() -= {this, &Level::FlyingCharacter_OnWhackFinished};
    CustomGUI::OnDebugGUI() -= {this, &Level::CustomGUI_OnDebugGUI};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &Level::UpgradeManager_OnUpgradeLeveledUp};
    IceHoleObstacle::OnIceHoleEntered() -= {this, &Level::IceHoleObstacle_OnIceHoleEntered};
}

// The popup can report a new bit while no beating character exists, hence the check.
void Level::BitsChoosingPopup_OnNewBitSelected() {
    if (currentBeatingCharacter) currentBeatingCharacter->ReceiveNewBit();
}

// Picks at most one character to celebrate. The beating character's list is looked at first, so a
// type present in both lists plays only that character's animation.
void Level::GUIUpgradeControl_OnUpgradeBought(UpgradeType type) {
    auto listed = [type](const std::vector<UpgradeType>& types) {
        return std::find(types.begin(), types.end(), type) != types.end();
    };
    if (listed(beatingCharacterUpgradeTypes)) {
        // The check for the character is inside the branch, so a type from this list never falls
        // through to the penguin, even when there is no beating character.
        if (currentBeatingCharacter) currentBeatingCharacter->PlayUpgradeJoyAnimation();
    } else if (listed(flyingCharacterUpgradeTypes) && currentFlyingCharacter) {
        currentFlyingCharacter->PlayUpgradeJoyAnimation();
    }
}

void Level::FlyingCharacter_OnCrapStart() {
    if (currentBeatingCharacter) currentBeatingCharacter->ReactToCrap();
}

// Without a penguin the result is the zero vector, which a caller can't tell from a penguin at the
// origin. The offset methods below then calculate as if the penguin were at x = 0.
engine::Vector3 Level::CurrentFlyingCharacterPosition() const {
    return currentFlyingCharacter ? currentFlyingCharacter->CachedTransform()->position() : engine::Vector3{};
}

float Level::TargetMaxXCurrentFlyingCharacterVelocity() const {
    return currentFlyingCharacter ? currentFlyingCharacter->TargetMaxXVelocity() : 0.0f;
}

// Takes the penguin's world position, lets the camera turn it into a screen point, then converts
// that point back to world space. Both the penguin and a camera instance are needed; otherwise the
// zero screen point is converted.
engine::Vector3 Level::CurrentFlyingCharacterInScreenPosition() const {
    CameraController* camera = CameraController::InstanceIfExist();
    if (!currentFlyingCharacter || !camera) return CameraController::ScreenToWorldPoint({});
    return CameraController::ScreenToWorldPoint(camera->GetCharacterPositionInCamera(CurrentFlyingCharacterPosition()));
}

// Gives out the address of the penguin's list, not a copy. Fetch it again when needed and don't
// keep it beyond the life of the penguin.
const std::vector<engine::Vector3>* Level::FlyingCharacterPositions() const {
    return currentFlyingCharacter ? &currentFlyingCharacter->PredictedCharacterPositions() : nullptr;
}

IFlyingCharacterAbility* Level::CurrentFlyingCharacterAbility() const {
    return currentFlyingCharacter ? currentFlyingCharacter->FlyingCharacterAbility() : nullptr;
}

// Lets an object that holds the level raise the static event; the level itself keeps neither
// border.
void Level::BoardEndFalling(float leftBorderPosition, float rightBorderPosition) {
    OnBoardEndFalling().Invoke(leftBorderPosition, rightBorderPosition);
}

// Falls back to the plain distance when there is no upgrade manager or when the info found isn't
// an UpgradeVelocityIncreasing, since the cast then gives null. With a distance of 1200 and a
// factor of 1.5 the result is 1800.
float Level::DistanceWithStartMultiplier() const {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    auto* upgrade =
        upgrades ? dynamic_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing))
                 : nullptr;
    if (!upgrade) return distance;
    const float factor = upgrade->DistanceNormalizeMultiplier();
    // Rejects both infinities and NaN. Other factors, including 0, are applied as they are.
    if (!std::isfinite(factor)) {
        // A distance multiplier of 0 in the data must not turn the distance into infinity.
        CustomDebug::LogError("Distance normalisation is not finite, 1 is used");
        return distance;
    }
    return distance * factor;
}

// How far a decal shifts before the penguin meets it, when it moves the same way at s times the
// penguin's speed. With the penguin at 100, the decal at 40 and s = 0.2, the result is 60 * 0.2 /
// 0.8 = 15: the penguin travels 75 to x = 25 while the decal moves 15 to the same place.
float Level::GetXOffsetForMeetWithObject(float xPosition) const {
    // Without a background the speed counts as 0, so the decal stands still in the world and the
    // offset is 0.
    const float s = currentBackground ? currentBackground->DecalsSpeed().x : 0.0f;
    if (s == 1.0f) {
        // Decals fixed on screen never meet the penguin: no offset rather than a division by zero.
        CustomDebug::LogError("Decals speed of 1 has no meeting offset");
        return 0.0f;
    }
    // Dividing by 1 - s accounts for the decal moving on while the penguin closes the gap. The
    // result is positive for a decal at a smaller x than the penguin.
    return (CurrentFlyingCharacterPosition().x - xPosition) * s / (1.0f - s);
}

// The signed shift of a decal while the penguin travels to endPosition. From 100 to 25 with s =
// 0.2 it is -75 * 0.2 = -15, the same movement as in the method above but with the opposite sign.
float Level::GetXOffsetForParallax(float endPosition) const {
    const float s = currentBackground ? currentBackground->DecalsSpeed().x : 0.0f;
    return (endPosition - CurrentFlyingCharacterPosition().x) * s;
}

// The decal speed is read once, at the call, and passed on as a plain number.
void Level::AddParallaxObject(engine::Transform* objectTransform) {
    AddParallaxObject(objectTransform, currentBackground ? currentBackground->DecalsSpeed().x : 0.0f);
}

// Does nothing while the level has no parallax container, so the object isn't registered and won't
// be picked up later by itself.
void Level::AddParallaxObject(engine::Transform* objectTransform, float speedCoefficient) {
    if (parallaxObjects) parallaxObjects->AddParallaxObject(objectTransform, speedCoefficient);
}

// False also covers the case where there is no parallax container.
bool Level::RemoveParallaxObject(engine::Transform* objectTransform) {
    return parallaxObjects && parallaxObjects->RemoveParallaxObject(objectTransform);
}

// The new background is made under the level's own transform. Without a background manager the
// current background stays in use.
void Level::BackgroundManager_OnNeedChangeBackground(BackgroundType type) {
    if (BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist()) {
        // From here on the offset methods and the one-argument AddParallaxObject use the decal
        // speed of this background.
        currentBackground = backgrounds->CreateBackground(type, transform(), true, true);
    }
}
