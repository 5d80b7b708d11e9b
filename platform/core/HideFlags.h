/*
 * Defines bits that can be combined to hide an object, lock it or keep it out of saves, with the
 * operators that join and test them and a name table for printing or reading them one by one.
 */
#pragma once
#include <span>

#include "platform/core/EnumNames.h"

namespace engine {

// How an object made at run time is kept out of sight and out of saved
// scenes. Combinations are flags; DontSave and HideAndDontSave are the
// usual sets.
enum class HideFlags : int {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    // 4 + 16 + 32, so it also carries DontUnloadUnusedAsset.
    DontSave = 52,
    // DontSave plus 1 and 8 (52 + 9); HideInInspector (2) is not part of it.
    HideAndDontSave = 61,
};
constexpr bool EnumIsFlags(HideFlags) { return true; }
inline std::span<const EnumEntry<HideFlags>> EnumNames(HideFlags) {
    // Lists None and the single bits only, not the two sets. Static storage keeps the returned
    // span valid.
    static constexpr EnumEntry<HideFlags> names[] = {{HideFlags::None, "None"},
                                                     {HideFlags::HideInHierarchy, "HideInHierarchy"},
                                                     {HideFlags::HideInInspector, "HideInInspector"},
                                                     {HideFlags::DontSaveInEditor, "DontSaveInEditor"},
                                                     {HideFlags::NotEditable, "NotEditable"},
                                                     {HideFlags::DontSaveInBuild, "DontSaveInBuild"},
                                                     {HideFlags::DontUnloadUnusedAsset, "DontUnloadUnusedAsset"}};
    return names;
}
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<int>(a) & static_cast<int>(b));
}
// Needs every bit of flags: DontSave tested for HideAndDontSave gives 52 & 61 = 52, hence false.
// Testing for None is true for any value.
constexpr bool HasFlags(HideFlags value, HideFlags flags) { return (value & flags) == flags; }

}  // namespace engine
