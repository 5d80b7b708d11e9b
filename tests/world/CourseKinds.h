#pragma once
// The course's obstacle kinds as the game's templates make them: one row a
// template of assets/templates/Course/ that the generator places as a kind.
#include <vector>

#include "flight/CollidableType.h"
#include "world/FirTreeObstacle.h"
#include "world/FlagCastellanObstacle.h"
#include "world/IceArcherObstacle.h"
#include "world/IceHillObstacle.h"
#include "world/IceHoleObstacle.h"
#include "world/KillerWhaleJumpingObstacle.h"
#include "world/KillerWhaleSwimmingObstacle.h"
#include "world/MooseObstacle.h"
#include "world/MushroomsObstacle.h"
#include "world/ObstacleGeneral.h"
#include "world/ObstacleType.h"
#include "world/SealObstacle.h"
#include "world/StoneObstacle.h"
#include "world/WalrusObstacle.h"

namespace coursetest {

template <class T>
inline bool Is(const ObstacleGeneral* obstacle) {
    return dynamic_cast<const T*>(obstacle) != nullptr;
}

// Its template under Course/, its class, its kind, the contact it reports
// and the children holding its hittable parts.
struct Kind {
    const char* name;
    ObstacleType type;
    CollidableType contact;
    bool (*isClass)(const ObstacleGeneral*);
    std::vector<const char*> parts;
};

inline const std::vector<Kind>& Kinds() {
    using O = ObstacleType;
    using C = CollidableType;
    static const std::vector<Kind> kinds = {
        {"Seal", O::Seal, C::Seal, Is<SealObstacle>, {"Body"}},
        {"SealMoron", O::SealMoron, C::SealMoron, Is<SealObstacle>, {"Body"}},
        {"WalrusFrida", O::WalrusFrida, C::WalrusFrida, Is<WalrusObstacle>, {"Body", "Tail"}},
        {"WalrusCarl", O::WalrusCarl, C::WalrusCarl, Is<WalrusObstacle>, {"Body", "Tail"}},
        {"WalrusCrazy", O::WalrusCrazy, C::WalrusCrazy, Is<WalrusObstacle>, {"Body", "Tail"}},
        {"Mushrooms", O::Mushrooms, C::Mushrooms, Is<MushroomsObstacle>, {"Body"}},
        {"MooseBack", O::MooseBack, C::Moose, Is<MooseObstacle>, {"Back", "Legs", "Ass"}},
        {"MooseLegs", O::MooseLegs, C::Moose, Is<MooseObstacle>, {"Back", "Legs", "Ass"}},
        {"MooseAss", O::MooseAss, C::Moose, Is<MooseObstacle>, {"Back", "Legs", "Ass"}},
        {"FirTree", O::FirTree, C::FirTree, Is<FirTreeObstacle>, {"Bottom", "Middle", "Top", "TopTouch"}},
        {"Stone", O::Stone, C::Stone, Is<StoneObstacle>, {"Body"}},
        {"FlagCastellan", O::FlagCastellan, C::FlagCastellan, Is<FlagCastellanObstacle>, {"Pole"}},
        {"KillerWhaleJumping", O::JumpingKillerWhale, C::KillerWhale, Is<KillerWhaleJumpingObstacle>, {"Body", "Tail"}},
        {"KillerWhaleSwimming", O::SwimmingKillerWhale, C::KillerWhale, Is<KillerWhaleSwimmingObstacle>, {"Body"}},
        {"IceHole", O::IceHole, C::IceHole, Is<IceHoleObstacle>, {"Enter"}},
        // The snowmen's colliders hang under their pictures, one shown a placement.
        {"IceHill", O::IceHill, C::IceHill, Is<IceHillObstacle>, {"StoneCollider"}},
        {"IceArcher", O::IceArcher, C::IceArcher, Is<IceArcherObstacle>, {"Body", "Top"}},
    };
    return kinds;
}

}  // namespace coursetest
