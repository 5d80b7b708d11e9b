#pragma once
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/resources/TemplateRef.h"
#include "progression/BitUnlockType.h"
#include "world/ObstacleType.h"

class FlyingCharacter;
class BeatingCharacter;
class GUIScrollItem;
class GUIScrollOfferWallItem;

// The registry of the designer-made templates a run is built from (penguin,
// bear, dead penguin, every obstacle kind) and of the bat-shop list items.
// Copies are made without a parent; the caller places them.
class ContentManager : public SingletonBehaviour<ContentManager> {
public:
    struct ScrollItemInfo {
        BitUnlockType bitUnlockType = BitUnlockType::None;
        engine::TemplateRef scrollItem;  // a GUIScrollItem template

        template <class V>
        void Fields(V& v) {
            v("bitUnlockType", bitUnlockType);
            v("scrollItem", scrollItem);
        }
    };

    // Designer fields.
    std::vector<engine::TemplateRef> flyingCharacters;   // FlyingCharacter templates
    std::vector<engine::TemplateRef> beatingCharacters;  // BeatingCharacter templates
    engine::TemplateRef deadFlyingCharacter;             // a DeadCharacter template
    std::vector<engine::TemplateRef> obstacles;          // ObstacleGeneral templates
    std::vector<ScrollItemInfo> scrollItemsInfo;
    engine::TemplateRef scrollOfferWallItem;  // a GUIScrollOfferWallItem template

    template <class V>
    void Fields(V& v) {
        v("flyingCharacters", flyingCharacters);
        v("beatingCharacters", beatingCharacters);
        v("deadFlyingCharacter", deadFlyingCharacter);
        v("obstacles", obstacles);
        v("scrollItemsInfo", scrollItemsInfo);
        v("scrollOfferWallItem", scrollOfferWallItem);
    }

    // Copies the designer references into the working ones (the level does
    // it when it builds a run).
    void InitializeTemplates();

    // Empty until InitializeTemplates has run.
    const std::vector<engine::TemplateRef>& FlyingCharactersTemplates() const {
        return currentFlyingCharactersTemplates;
    }
    const std::vector<engine::TemplateRef>& BeatingCharactersTemplates() const {
        return currentBeatingCharactersTemplates;
    }
    const engine::TemplateRef& DeadFlyingCharacterTemplate() const { return currentDeadFlyingCharacterTemplate; }
    const std::vector<engine::TemplateRef>& ObstaclesTemplates() const { return currentObstaclesTemplates; }

    // Copies of the first template, or an error and null.
    FlyingCharacter* CreateFlyingCharacter();
    BeatingCharacter* CreateBeatingCharacter();
    // One template of the kind, chosen at random; empty when there is none.
    engine::TemplateRef ObstacleTemplateByType(ObstacleType type) const;
    GUIScrollItem* CreateScrollItemByBitUnlockType(BitUnlockType type);
    GUIScrollOfferWallItem* CreateScrollOfferWallItem();

    // The kind a template's obstacle carries (None when it names none).
    static ObstacleType ObstacleTypeOf(const engine::TemplateRef& obstacleTemplate);

private:
    std::vector<engine::TemplateRef> currentFlyingCharactersTemplates;
    std::vector<engine::TemplateRef> currentBeatingCharactersTemplates;
    engine::TemplateRef currentDeadFlyingCharacterTemplate;
    std::vector<engine::TemplateRef> currentObstaclesTemplates;
    std::vector<ObstacleType> currentObstaclesTypes;  // beside currentObstaclesTemplates
};
