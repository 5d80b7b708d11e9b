#pragma once
#include <string_view>

#include "guikit/control/GUIControl.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class SpriteTextMesh;

namespace engine {
class BaseSprite;
}

// Flies an upgrade icon from one point to another, with a level badge for
// a level of 2 or more.
class UpgradeControl : public engine::Component {
public:
    static constexpr const char* SlotPrefixKey = "ui.upgrade.slot.prefix";

    float showDuration = 0.5f;
    engine::Ref<Modules::Legacy::Tweens::TweenPosition> tweenPosition;
    engine::Ref<engine::BaseSprite> iconSprite;
    engine::Ref<engine::BaseSprite> levelSprite;
    engine::Ref<SpriteTextMesh> levelLabel;
    engine::Ref<GUIControl> control;

    template <class V>
    void Fields(V& v) {
        v("showDuration", showDuration);
        v("tweenPosition", tweenPosition);
        v("iconSprite", iconSprite);
        v("levelSprite", levelSprite);
        v("levelLabel", levelLabel);
        v("control", control);
    }

    // The flight's show animation has finished.
    static engine::Event<>& OnUpgradeShowed();

    void ShowUpgrade(std::string_view spriteName, engine::Vector3 startPosition, engine::Vector3 endPosition, int count,
                     float zPositionIncrease);
};
