/*
 * Keeps one process-wide table of layer names and turns names into layer numbers and bit masks.
 * Look-ups and SetLayerName reach the table through names(), which first runs the installed
 * provider. Both resets write to the table directly, so they do not run the provider, and they
 * leave it installed for the next look-up.
 */
#include "platform/core/LayerMask.h"

#include <atomic>

#include "platform/core/StaticState.h"

namespace engine {
namespace {

// The engine's built-in layers; the game's own come from the project table.
std::array<std::string, 32> DefaultNames() {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::array<std::string, 32>& table() {
    static std::array<std::string, 32> n = DefaultNames();
    return n;
}

std::atomic<void (*)()> namesProvider{nullptr};

// The provider runs on every call, so it must know when its work is done. One that calls
// SetLayerName re-enters here and needs to stop the recursion itself.
std::array<std::string, 32>& names() {
    if (auto provide = namesProvider.load()) provide();
    return table();
}

StaticReset reset_{"engine::LayerMask", [] { table() = DefaultNames(); }};

}  // namespace

void LayerMask::SetNamesProvider(void (*ensureNames)()) { namesProvider.store(ensureNames); }

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty text, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (n[static_cast<std::size_t>(i)] == name) return i;
    }
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kLayerCount) return empty;
    return names()[static_cast<std::size_t>(layer)];
}

std::int32_t LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
    std::uint32_t mask = 0;
    for (auto name : layerNames) {
        int layer = NameToLayer(name);
        // The unsigned shift lets layer 31 use the top bit. With the built-in names, "Water" and
        // "UI" give 16 | 32 = 48.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<std::int32_t>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer >= kLayerCount) return;
    names()[static_cast<std::size_t>(layer)] = std::move(name);
}

void LayerMask::ResetLayerNames() { table() = DefaultNames(); }

}  // namespace engine
