/*
 * Adds a phone model's extra length to the cell's own size in Awake, before the base class wakes
 * with the enlarged value.
 */
#include "screens/leaderboard/GUIIPhoneXCell.h"

#include "platform/resources/ComponentRegistry.h"
#include "progression/CommonUtility.h"

ENGINE_REGISTER_COMPONENT(GUIIPhoneXCell);
ENGINE_REGISTER_COMPONENT(GUIIPhone12Cell);
ENGINE_REGISTER_COMPONENT(GUIIPadProXCell);

void GUIIPhoneXCell::Awake() {
    // This adds to the stored size, so a second Awake would enlarge the cell again.
    if (CommonUtility::IsIPhoneX()) sizeValue += iPhoneXAdditionalSize;
    if (applyForIphone12 &&
        (CommonUtility::IsIphone12Mini() || CommonUtility::IsIphone12OrPro() || CommonUtility::IsIphone12ProMax()))
        sizeValue += iPhoneXAdditionalSize;
    GUILayoutCell::Awake();
}

void GUIIPhone12Cell::Awake() {
    // At most one extra applies: size 80 with a Mini extra of 12 becomes 92.
    if (CommonUtility::IsIphone12Mini())
        sizeValue += iPhone12MiniAdditionalSize;
    else if (CommonUtility::IsIphone12OrPro())
        sizeValue += iPhone12OrProAdditionalSize;
    else if (CommonUtility::IsIphone12ProMax())
        sizeValue += iPhone12ProMaxAdditionalSize;
    GUILayoutCell::Awake();
}
