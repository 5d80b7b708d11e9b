/*
 * Holds the data of one bat as a component whose fields are listed to a visitor through Fields.
 * The nested structs carry a booster's strength and, separately, how a kind of booster is shown in
 * the GUI; both are matched by BitBoosterType. BitManager keeps the catalogue of these objects and
 * reads prices, icons and boosters from them.
 */
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "progression/BitBoosterType.h"
#include "progression/BitType.h"
#include "progression/BitUnlockType.h"

// One bat of the catalogue: its look, sound, prices and boosters.
class BitInfo : public engine::Component {
public:
    struct BitBoosterInfo {
        BitBoosterType type = BitBoosterType::None;
        // An addition in percent, not a factor: BitManager turns 25 into a multiplier of 1.25.
        float boosterPercent = 0.0f;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("boosterPercent", boosterPercent);
        }
    };

    struct GUIBitBoosterInfo {
        BitBoosterType type = BitBoosterType::None;
        std::string boosterName;  // localisation key
        bool isPercentShowingNeeded = false;

        std::string BoosterName() const;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("boosterName", boosterName);
            v("isPercentShowingNeeded", isPercentShowingNeeded);
        }
    };

    // Equal when the values are; hashed by the number.
    struct BitTypeComparer {
        // One type serves as both the hash and the equality of an unordered_map: two arguments
        // compare, one argument hashes.
        bool operator()(BitType a, BitType b) const { return a == b; }
        std::size_t operator()(BitType t) const { return static_cast<std::size_t>(t); }
    };

    BitType type = BitType::None;
    // Picks the currency under which BitNotificationController considers this bat; the purchase
    // methods of BitManager do not look at it.
    BitUnlockType unlockType = BitUnlockType::None;
    std::string commonIconName;
    std::string selectedIconName;
    std::string lockedIconName;
    std::string subscribeIconName;
    std::string iconsCollection;
    std::string beatingCharacterSkeleton;
    std::string beatingCharacterSkinName;
    int priceCoins = 0;
    int priceGems = 0;
    std::string guiButtonCollection;
    std::string guiButtonIcon;
    std::string audioName;
    std::vector<BitBoosterInfo> boosterInfos;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("unlockType", unlockType);
        v("commonIconName", commonIconName);
        v("selectedIconName", selectedIconName);
        v("lockedIconName", lockedIconName);
        v("subscribeIconName", subscribeIconName);
        v("iconsCollection", iconsCollection);
        v("beatingCharacterSkeleton", beatingCharacterSkeleton);
        v("beatingCharacterSkinName", beatingCharacterSkinName);
        v("priceCoins", priceCoins);
        v("priceGems", priceGems);
        v("guiButtonCollection", guiButtonCollection);
        v("guiButtonIcon", guiButtonIcon);
        v("audioName", audioName);
        v("boosterInfos", boosterInfos);
    }
};
