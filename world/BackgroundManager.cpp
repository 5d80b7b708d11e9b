/*
 * Keeps the scrolling location backgrounds of a run and decides when the next location is due.
 * Distance events walk a change table and raise a request; CreateBackground picks a template,
 * joins the new background to the live ones and announces it, and UpdateBackgroundManager moves
 * them by the camera offset. Backgrounds leave the list through their end event, a deleting create
 * or a reset. The accumulated vertical offset is shared state: a background created late is moved
 * by it at once. Level and character states drive the weather effect and the space background.
 */
#include "world/BackgroundManager.h"

#include <algorithm>
#include <string>

#include "flight/CameraController.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/math/Quaternion.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/serialization/JsonReader.h"
#include "world/Background.h"
#include "world/ParticleSystemManager.h"
#include "world/SpriteCollectionsManager.h"

ENGINE_REGISTER_COMPONENT(BackgroundManager);

namespace {
struct Events {
    engine::Event<BackgroundType> onNeedChangeBackground;
    engine::Event<BackgroundType> onBackgroundChanged;
};
// Both events live in one function-local static, built on first use. The registered reset assigns
// fresh events, which drops their subscribers.
Events& events() {
    static Events e;
    static engine::StaticReset reset{"BackgroundManager", [] { e = Events{}; }};
    return e;
}

float ScoreCoefficient() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->ScoreCoefficient() : 0.0f;
}
}  // namespace

engine::Event<BackgroundType>& BackgroundManager::OnNeedChangeBackground() { return events().onNeedChangeBackground; }
engine::Event<BackgroundType>& BackgroundManager::OnBackgroundChanged() { return events().onBackgroundChanged; }

void BackgroundManager::Awake() {
    SingletonBehaviour<BackgroundManager>::Awake();
    // Index 0 waits for the first entry's distance, while -1 turns Level_OnDistanceChanged into a
    // no-op. No change is requested for the first entry itself; InitialBackgroundType supplies its
    // type.
    currentBackgroundChangeInfo = backgroundsChangeInfos.empty() ? -1 : 0;
}

void BackgroundManager::OnEnable() {
    // The event accessors are static, so a subscription is not tied to this object being enabled;
    // every line here needs its mirror in OnDisable.
    GameManager::OnGameRestart() += {this, &BackgroundManager::GameManager_OnGameRestart};
    Background::OnBackgroundEnd() += {this, &BackgroundManager::Background_OnBackgroundEnd};
    Level::OnDistanceChanged() += {this, &BackgroundManager::Level_OnDistanceChanged};
    Level::OnLevelStateChanged() += {this, &BackgroundManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &BackgroundManager::FlyingCharacter_OnFlyingCharacterStateChanged};
}

void BackgroundManager::OnDisable() {
    GameManager::OnGameRestart() -= {this, &BackgroundManager::GameManager_OnGameRestart};
    Background::OnBackgroundEnd() -= {this, &BackgroundManager::Background_OnBackgroundEnd};
    Level::OnDistanceChanged() -= {this, &BackgroundManager::Level_OnDistanceChanged};
    Level::OnLevelStateChanged() -= {this, &BackgroundManager::Level_OnLevelStateChanged};
    FlyingCharacter::OnFlyingCharacterStateChanged() -=
        {this, &BackgroundManager::FlyingCharacter_OnFlyingCharacterStateChanged};
}

SpriteCollectionsManager* BackgroundManager::CollectionsManager() {
    if (!cachedSpriteCollectionsManager) cachedSpriteCollectionsManager = SpriteCollectionsManager::Instance();
    return cachedSpriteCollectionsManager.get();
}

float BackgroundManager::ScreenRightEdge() const {
    return CameraController::ScreenToWorldPoint({static_cast<float>(engine::Screen::width()), 0.0f, 0.0f}).x;
}

BackgroundType BackgroundManager::InitialBackgroundType() const {
    return backgroundsChangeInfos.empty() ? BackgroundType::SnowArcticLocation : backgroundsChangeInfos.front().type;
}

engine::Color BackgroundManager::SpaceBackgroundColor() const {
    const engine::Template* source = spaceBackgroundTemplate.Get();
    if (!source) return engine::Color::black();
    // The cached colour is keyed by the address of the template's data. Holding that data in a
    // shared_ptr keeps the address from being reused, so equal pointers mean the colour still
    // applies; a template with new data is read again.
    if (source->data() == spaceColorSource) return spaceColor;
    spaceColorSource = source->data();
    // The source is recorded before the search, so a template without a readable colour is cached
    // as black and not searched on each call.
    spaceColor = engine::Color::black();
    // Read from the template's data, so no copy is made for a colour.
    for (const auto& component : source->data()->root.components) {
        auto it = component.fields.find("mainCameraBackgroundColor");
        if (it == component.fields.end()) continue;
        engine::Color color = engine::Color::black();
        engine::ReadContext ctx(source->data()->file);
        engine::ReadValue(*it, color, ctx);
        if (ctx.ok()) {
            spaceColor = color;
            break;
        }
    }
    return spaceColor;
}

Background* BackgroundManager::CreateBackground(BackgroundType backgroundType, engine::Transform* parentTransform,
                                                bool isNeedTile, bool isNeedDeletePrevious) {
    const engine::TemplateRef* found = nullptr;
    // The type is read from each template's serialized fields, so nothing is instantiated just to
    // find a match. Empty refs and components whose backgroundType is absent or not a string are
    // passed over.
    for (const engine::TemplateRef& candidate : backgroundsTemplates) {
        const engine::Template* source = candidate.Get();
        if (!source) continue;
        for (const auto& component : source->data()->root.components) {
            auto it = component.fields.find("backgroundType");
            if (it != component.fields.end() && it->is_string() &&
                engine::EnumFromString<BackgroundType>(it->get<std::string>()) == backgroundType) {
                found = &candidate;
                break;
            }
        }
        if (found) break;
    }
    // This exit comes before the deletion below, so a request for a missing type leaves the
    // present backgrounds in place.
    if (!found) {
        CustomDebug::LogError("Background prefab with type " + engine::EnumToString(backgroundType) + " is missing!");
        return nullptr;
    }
    if (isNeedDeletePrevious) {
        for (std::size_t i = existingBackgrounds.size(); i-- > 0;) {
            if (Background* old = existingBackgrounds[i].get()) engine::Object::Destroy(old->gameObject());
        }
        // Clearing here matters for the offset below: with an empty list the new background starts
        // at the right screen edge, not at the left border of one that is going away.
        existingBackgrounds.clear();
    }
    // The start x is the smallest of the right screen edge and the live backgrounds' left borders.
    // With the edge at 1000 and borders at 400 and 1300 the result is 400.
    float xOffset = ScreenRightEdge();
    for (const auto& live : existingBackgrounds) {
        if (const Background* b = live.get()) xOffset = std::min(xOffset, b->LeftBackgroundBorder());
    }
    auto* background = found->Instantiate<Background>(parentTransform);
    if (!background) return nullptr;
    background->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    background->InitBackground(ScoreCoefficient(), xOffset, isNeedTile);
    // A zero time step with the whole accumulated y makes up for the vertical camera travel that
    // happened before this background existed.
    background->UpdateBackground(0.0f, {0.0f, totalYBackgroundOffset});
    existingBackgrounds.emplace_back(background);

    // Raised after the background is in the list, so a listener can already find it through
    // ExistingBackgrounds.
    OnBackgroundChanged().Invoke(backgroundType);
    if (SpriteCollectionsManager* collections = CollectionsManager()) {
        collections->UnloadAllBackgroundSpriteCollections(backgroundType, UNLOAD_SPRITE_COLLECTIONS_DELAY);
    }
    ChangeSnowFullEffect(backgroundType);
    return background;
}

void BackgroundManager::UpdateBackgroundManager(float deltaTime, engine::Vector2 offset) {
    totalYBackgroundOffset += offset.y;
    // Newest to oldest: a background may remove itself during the walk.
    for (std::size_t i = existingBackgrounds.size(); i-- > 0;) {
        // Several entries can go during one update. If three shrink to one while index 2 is
        // updated, index 1 is skipped here and index 0 is still visited.
        if (i >= existingBackgrounds.size()) continue;
        if (Background* background = existingBackgrounds[i].get()) background->UpdateBackground(deltaTime, offset);
    }
    if (Background* space = spaceBackground.get()) space->UpdateBackground(deltaTime, offset);
}

Background* BackgroundManager::BackgroundByType(BackgroundType backgroundType) const {
    for (const auto& live : existingBackgrounds) {
        if (Background* b = live.get(); b && b->GetBackgroundType() == backgroundType) return b;
    }
    CustomDebug::LogWarning("Background with type " + engine::EnumToString(backgroundType) + " not found!");
    return nullptr;
}

// Removes the location and space backgrounds but keeps the table index and the accumulated offset;
// ResetBackgrounds is the call that also rewinds those for a new run.
void BackgroundManager::DestroyBackgrounds() {
    for (const auto& live : existingBackgrounds) {
        if (Background* b = live.get()) {
            b->DeleteLayers();
            engine::Object::Destroy(b->gameObject());
        }
    }
    if (Background* space = spaceBackground.get()) engine::Object::Destroy(space->gameObject());
    spaceBackground = nullptr;
    existingBackgrounds.clear();
}

void BackgroundManager::ResetBackgrounds() {
    DestroyBackgrounds();
    currentBackgroundChangeInfo = backgroundsChangeInfos.empty() ? -1 : 0;
    // The manager outlives the run; the next run starts with the camera at rest.
    totalYBackgroundOffset = 0.0f;
}

void BackgroundManager::ChangeSnowFullEffect(BackgroundType backgroundType) {
    auto info = std::find_if(backgroundsEffectInfos.begin(), backgroundsEffectInfos.end(),
                             [backgroundType](const BackgroundEffectInfo& e) { return e.type == backgroundType; });
    // A type without an entry keeps the running effect, whereas an entry with an empty name
    // removes it below.
    if (info == backgroundsEffectInfos.end()) return;
    if (ParticleSystemHandler* old = snowEffectHandler.get()) engine::Object::Destroy(old->gameObject());
    snowEffectHandler = nullptr;
    if (info->backgroundChangeEffectName.empty()) return;
    CameraController* camera = CameraController::InstanceIfExist();
    engine::Transform* parent = camera ? camera->snowFullEffectParentTransform : nullptr;
    ParticleSystemHandler* handler =
        ParticleSystemManager::Instance()->CreateSystem(info->backgroundChangeEffectName, true, {0.0f, 0.0f, 0.0f},
                                                        engine::Quaternion::identity(), parent, TransformMode::Local);
    snowEffectHandler = handler;
    if (!handler) return;
    // Outside Flying the new effect is held stopped until Level_OnLevelStateChanged receives
    // Flying and plays it.
    if (currentLevelState == LevelState::Flying) {
        handler->Play(true);
    } else {
        handler->Stop();
    }
}

void BackgroundManager::GameManager_OnGameRestart() {
    // With the flag cleared, a Finish that arrives before the next Flying leaves the effect alone.
    isFlyingStateActivated = false;
    ChangeSnowFullEffect(BackgroundType::StartLocation);
}

void BackgroundManager::Background_OnBackgroundEnd(Background* background) {
    const BackgroundType type = background->GetBackgroundType();
    std::erase_if(existingBackgrounds,
                  [background](const engine::Ref<Background>& b) { return b.get() == background; });
    engine::Object::Destroy(background->gameObject());
    if (SpriteCollectionsManager* collections = CollectionsManager()) {
        collections->UnloadBackgroundSpriteCollections(type, UNLOAD_SPRITE_COLLECTIONS_DELAY);
    }
}

// An entry's distance marks where that entry ends. With A at 1000 and B at 3000, reaching 1000
// requests B, and reaching 3000 sets the index to -1 without a request, so B stays. One call
// advances one entry at most: a jump from A straight to 3500 requests B, and the next call closes
// the table.
void BackgroundManager::Level_OnDistanceChanged(float distance) {
    if (currentBackgroundChangeInfo < 0) return;
    if (distance <
        backgroundsChangeInfos[static_cast<std::size_t>(currentBackgroundChangeInfo)].distanceForNextBackground) {
        return;
    }
    const int next = currentBackgroundChangeInfo + 1;
    if (next >= static_cast<int>(backgroundsChangeInfos.size())) {
        currentBackgroundChangeInfo = -1;
        return;
    }
    currentBackgroundChangeInfo = next;
    OnNeedChangeBackground().Invoke(backgroundsChangeInfos[static_cast<std::size_t>(next)].type);
}

void BackgroundManager::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    currentLevelState = state;
    if (state == LevelState::Flying) {
        isFlyingStateActivated = true;
        if (ParticleSystemHandler* handler = snowEffectHandler.get()) handler->Play(true);
    } else if (state == LevelState::Finish && isFlyingStateActivated) {
        if (ParticleSystemHandler* handler = snowEffectHandler.get()) handler->Stop();
    }
}

void BackgroundManager::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    if (state == FlyingCharacterState::SpaceLaunch) {
        CreateSpaceBackground();
    } else if (state == FlyingCharacterState::Flying) {
        if (Background* space = spaceBackground.get()) engine::Object::Destroy(space->gameObject());
        spaceBackground = nullptr;
    }
}

void BackgroundManager::CreateSpaceBackground() {
    if (!spaceBackgroundTemplate) return;
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    auto* space = spaceBackgroundTemplate.Instantiate<Background>(level ? level->CachedTransform() : nullptr);
    if (!space) return;
    Background* newest = nullptr;
    // Walks back from the newest entry and stops at the first ref that is still alive.
    for (std::size_t i = existingBackgrounds.size(); i-- > 0 && !newest;) newest = existingBackgrounds[i].get();
    if (newest) {
        engine::Vector3 p = newest->transform()->position();
        // The space background is stacked on top of that one: from y 100 with height 1800 it goes
        // to 1900.
        p.y += newest->BackgroundHeight();
        space->transform()->SetPosition(p);
    } else {
        CustomDebug::LogWarning("There are not any existing backgrounds!");
        space->transform()->SetPosition({0.0f, SPACE_BACKGROUND_HEIGHT, 0.0f});
    }
    space->InitBackground(ScoreCoefficient(), ScreenRightEdge(), true);
    space->UpdateBackground(0.0f, {0.0f, totalYBackgroundOffset});
    spaceBackground = space;
}
