#pragma once
#include <span>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/resources/TemplateRef.h"
#include "world/BackgroundLayer.h"
#include "world/BackgroundType.h"

class Ground;

// One location's background: a stack of parallax layers made from their
// templates, back to front.
class Background : public engine::Component {
public:
    static constexpr float INTERVAL_BETWEEN_CHECK_LEFT_BORDERS = 0.05f;
    static constexpr float MIN_OUT_OF_CAMERA_BACKGROUND_WIDTH = 1000.0f;
    static constexpr int SCREENS_COUNT_FOR_BACKGROUND_WIDTH_INCREASING = 1;

    BackgroundType backgroundType = BackgroundType::StartLocation;
    engine::Color mainCameraBackgroundColor = engine::Color::black();
    std::vector<engine::TemplateRef> layersTemplates;  // BackgroundLayer templates

    template <class V>
    void Fields(V& v) {
        v("backgroundType", backgroundType);
        v("mainCameraBackgroundColor", mainCameraBackgroundColor);
        v("layersTemplates", layersTemplates);
    }

    // Raised when the last layer of a background has gone.
    static engine::Event<Background*>& OnBackgroundEnd();

    void InitBackground(float scoreCoefficient, float xOffset, bool isNeedTile);
    void UpdateBackground(float deltaTime, engine::Vector2 offset);
    void CheckBackgroundWidth(float deltaTime);
    void DeleteLayers();
    void ResetTilesLocalYPosition();

    // World y plus the manager's background height.
    float BackgroundHeight() const;
    BackgroundType GetBackgroundType() const { return backgroundType; }
    const std::vector<engine::Ref<BackgroundLayer>>& Layers() const { return layers; }
    engine::Vector2 DecalsSpeed() const { return decalsSpeed; }
    // The leftmost border of the ground layers; the largest float without any.
    float LeftBackgroundBorder() const;
    engine::Color MainCameraBackgroundColor() const { return mainCameraBackgroundColor; }
    Ground* CachedGround();
    bool IsTilingBackground() const { return isTilingBackground; }

private:
    std::vector<engine::Ref<BackgroundLayer>> layers;
    bool isTilingBackground = false;
    float backgroundIncreasingWidth = 0.0f;
    float checkLeftBorderTimer = 0.0f;
    float gameScoreCoefficient = 0.0f;
    engine::Vector2 decalsSpeed;
    engine::Ref<Ground> cachedGround;
    bool groundLookedUp = false;
};

// The kinds of the start scene's markers.
enum class ElementType : int {
    FlyingCharacter = 0,
    BeatingCharacter = 1,
    SnowGround = 2,
    SnowStart = 3,
    ProposalAnchor = 4,
    Grail = 5,
    MenuChest = 6,
};

inline std::span<const engine::EnumEntry<ElementType>> EnumNames(ElementType) {
    using E = ElementType;
    static constexpr engine::EnumEntry<E> names[] = {{E::FlyingCharacter, "FlyingCharacter"},
                                                     {E::BeatingCharacter, "BeatingCharacter"},
                                                     {E::SnowGround, "SnowGround"},
                                                     {E::SnowStart, "SnowStart"},
                                                     {E::ProposalAnchor, "ProposalAnchor"},
                                                     {E::Grail, "Grail"},
                                                     {E::MenuChest, "MenuChest"}};
    return names;
}

// A marker in the start scene: spawn points and menu anchors.
class ScriptForFindingElements : public engine::Component {
public:
    using ElementType = ::ElementType;

    ElementType elementTransformType = ElementType::FlyingCharacter;

    template <class V>
    void Fields(V& v) {
        v("elementTransformType", elementTransformType);
    }
};

// The start scene.
class StartBackground : public Background {
public:
    // The first marker of that type, or null with a warning.
    engine::Transform* GetCurrentElementTransform(ElementType elementType) const;
};
