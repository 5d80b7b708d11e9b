#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and their names (the project's layer table), and
// masks of layers for queries.
struct LayerMask {
    std::int32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::int32_t v) : value(v) {}
    constexpr operator std::int32_t() const { return value; }

    static constexpr std::int32_t Everything = -1;
    static constexpr int kLayerCount = 32;

    // -1 when no layer has the name.
    static int NameToLayer(std::string_view name);
    // Empty text for an unnamed layer or one out of range.
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static std::int32_t GetMask(std::initializer_list<std::string_view> names);
    // Every layer except the named ones.
    static std::int32_t AllExcept(std::initializer_list<std::string_view> names) { return ~GetMask(names); }

    // The layer table: the engine's built-in names in layers 0-7, the
    // project's table (ProjectLayers) over them.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();
    // Called before every look-up, so a table of the project's own layers
    // (read from data, above the core) can fill the names first. Code, not
    // state: installed once while the program starts.
    static void SetNamesProvider(void (*ensureNames)());
    static bool Contains(std::int32_t mask, int layer) {
        return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0;
    }
};

}  // namespace engine
