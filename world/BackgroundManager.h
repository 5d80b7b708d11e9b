#pragma once
#include <memory>
#include <vector>

#include "flight/FlyingCharacterState.h"
#include "flight/LevelState.h"
#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"
#include "world/BackgroundType.h"

class Background;
class FlyingCharacter;
class ParticleSystemHandler;
class SpriteCollectionsManager;

// The course's backgrounds: the location templates and the change table
// walked by the run's distance, the live backgrounds, the full-screen
// weather effect of each location and the space background.
class BackgroundManager : public SingletonBehaviour<BackgroundManager> {
public:
    static constexpr float UNLOAD_SPRITE_COLLECTIONS_DELAY = 0.1f;
    static constexpr float SPACE_BACKGROUND_HEIGHT = 2500.0f;

    struct BackgroundChangeInfo {
        BackgroundType type = BackgroundType::StartLocation;
        float distanceForNextBackground = 0.0f;  // run distance units

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("distanceForNextBackground", distanceForNextBackground);
        }
    };

    struct BackgroundEffectInfo {
        BackgroundType type = BackgroundType::StartLocation;
        std::string backgroundChangeEffectName;  // empty: no effect

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("backgroundChangeEffectName", backgroundChangeEffectName);
        }
    };

    // Designer fields.
    std::vector<engine::TemplateRef> backgroundsTemplates;  // Background templates, first of a type wins
    engine::TemplateRef spaceBackgroundTemplate;
    std::vector<BackgroundChangeInfo> backgroundsChangeInfos;
    std::vector<BackgroundEffectInfo> backgroundsEffectInfos;
    float backgroundHeight = 1800.0f;
    float spaceGradientOffset = 0.0f;

    template <class V>
    void Fields(V& v) {
        v("backgroundsTemplates", backgroundsTemplates);
        v("spaceBackgroundTemplate", spaceBackgroundTemplate);
        v("backgroundsChangeInfos", backgroundsChangeInfos);
        v("backgroundsEffectInfos", backgroundsEffectInfos);
        v("backgroundHeight", backgroundHeight);
        v("spaceGradientOffset", spaceGradientOffset);
    }

    // The level answers with a new background of that type.
    static engine::Event<BackgroundType>& OnNeedChangeBackground();
    // Raised whenever a location background has been created.
    static engine::Event<BackgroundType>& OnBackgroundChanged();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Null, with an error, when there is no template of the type.
    Background* CreateBackground(BackgroundType backgroundType, engine::Transform* parentTransform, bool isNeedTile,
                                 bool isNeedDeletePrevious);
    // `offset` is the camera movement of this frame.
    void UpdateBackgroundManager(float deltaTime, engine::Vector2 offset);
    // The first live background of the type; null with a warning.
    Background* BackgroundByType(BackgroundType backgroundType) const;
    void ResetBackgrounds();
    void DestroyBackgrounds();
    void ChangeSnowFullEffect(BackgroundType backgroundType);

    float BackgroundHeight() const { return backgroundHeight; }
    float SpaceGradientOffset() const { return spaceGradientOffset; }
    // The space template's camera colour.
    engine::Color SpaceBackgroundColor() const;
    const std::vector<engine::Ref<Background>>& ExistingBackgrounds() const { return existingBackgrounds; }
    const std::vector<BackgroundChangeInfo>& BackgroundsChangeInfos() const { return backgroundsChangeInfos; }
    // The first table entry's type; SnowArcticLocation for an empty table.
    BackgroundType InitialBackgroundType() const;
    Background* SpaceBackground() const { return spaceBackground.get(); }
    ParticleSystemHandler* SnowEffectHandler() const { return snowEffectHandler.get(); }
    float TotalYBackgroundOffset() const { return totalYBackgroundOffset; }

private:
    // The space colour as read from the template's data it was read from
    // (the camera asks for it every frame).
    mutable std::shared_ptr<const engine::TemplateData> spaceColorSource;
    mutable engine::Color spaceColor;
    void GameManager_OnGameRestart();
    void Background_OnBackgroundEnd(Background* background);
    void Level_OnDistanceChanged(float distance);
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter* character, FlyingCharacterState state);
    void CreateSpaceBackground();
    float ScreenRightEdge() const;
    SpriteCollectionsManager* CollectionsManager();

    std::vector<engine::Ref<Background>> existingBackgrounds;
    float totalYBackgroundOffset = 0.0f;
    // Index into the table of the entry whose distance is awaited; -1 after the last.
    int currentBackgroundChangeInfo = -1;
    engine::Ref<ParticleSystemHandler> snowEffectHandler;
    bool isFlyingStateActivated = false;
    LevelState currentLevelState = LevelState::None;
    engine::Ref<Background> spaceBackground;
    engine::Ref<SpriteCollectionsManager> cachedSpriteCollectionsManager;
};
