/*
 * Prepares one upgrade flight and then starts it: the sprite, the tween's end points and the badge
 * are filled in first, and control->Show comes last so that it plays with them. Each reference is
 * checked on its own, so an unset part is skipped while the others still work. The end of the show
 * is reported through a static event shared by all instances, and it is raised only when control
 * is set.
 */
#include "screens/UpgradeControl.h"

#include <string>

#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(UpgradeControl);

namespace {

// Retina-scaled, then moved toward the viewer.
void PlaceBadgePart(engine::Transform* part, float zPositionIncrease) {
    // The shift comes after the scaling and is not multiplied: z 2 with a multiplier of 2 and an
    // increase of 5 gives 4 - 5 = -1.
    engine::Vector3 p = part->localPosition() * GUIManager::GUIMultiplier();
    p.z -= zPositionIncrease;
    part->SetLocalPosition(p);
}

}  // namespace

engine::Event<>& UpgradeControl::OnUpgradeShowed() {
    static engine::Event<> e;
    static engine::StaticReset reset{"UpgradeControl", [] { e.Clear(); }};
    return e;
}

void UpgradeControl::ShowUpgrade(std::string_view spriteName, engine::Vector3 startPosition,
                                 engine::Vector3 endPosition, int count, float zPositionIncrease) {
    if (control) {
        for (GUIControl::TweenData& data : control->tweensData) data.showDurationScale = showDuration;
    }
    if (iconSprite) {
        iconSprite->SetSprite(spriteName);
        engine::Transform* icon = iconSprite->transform();
        engine::Vector3 p = icon->localPosition();
        p.z -= zPositionIncrease;
        icon->SetLocalPosition(p);
    }
    if (tweenPosition) {
        tweenPosition->beginPosition = startPosition;
        tweenPosition->endPosition = endPosition;
    }
    // Both badge parts are switched on or off explicitly, so a count of 1 also hides a badge left
    // active by an earlier call.
    const bool hasBadge = count >= 2;
    if (levelSprite) {
        levelSprite->gameObject()->SetActive(hasBadge);
        if (hasBadge) PlaceBadgePart(levelSprite->transform(), zPositionIncrease);
    }
    if (levelLabel) {
        levelLabel->gameObject()->SetActive(hasBadge);
        if (hasBadge) {
            LocalisationManager* localisation = LocalisationManager::InstanceIfExist();
            // Without a localisation manager the key itself is the prefix, so a count of 3 reads
            // "ui.upgrade.slot.prefix3".
            const std::string prefix = localisation ? localisation->GetTextByKey(SlotPrefixKey) : SlotPrefixKey;
            levelLabel->SetText(engine::Format("{0}{1}", prefix, count));
            PlaceBadgePart(levelLabel->transform(), zPositionIncrease);
        }
    }
    if (control) control->Show([](GUIControl*) { OnUpgradeShowed().Invoke(); });
}
