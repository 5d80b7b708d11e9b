/*
 * Keeps the list of sorting layers and answers lookups by id or name with linear scans. Lookups
 * and SetLayers reach the list through Layers(), which first applies a pending project table, so
 * even the first lookup after a static reset sees the project's layers.
 */
#include "platform/sprites/SortingLayer.h"

#include "platform/core/StaticState.h"
#include "platform/sprites/ProjectLayers.h"

namespace engine {
namespace {

std::vector<SortingLayer> DefaultLayers() { return {SortingLayer{0, "Default", 0}}; }

std::vector<SortingLayer> g_layers = DefaultLayers();
StaticReset reset_{"engine::SortingLayer", [] { g_layers = DefaultLayers(); }};

// The project's table is applied before any use of the list.
std::vector<SortingLayer>& Layers() {
    ProjectLayers::EnsureApplied();
    return g_layers;
}

// The returned pointer is good only until the list is next replaced.
const SortingLayer* FindById(int id) {
    for (const auto& l : Layers()) {
        if (l.id == id) return &l;
    }
    return nullptr;
}

}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& names) {
    std::vector<SortingLayer> next;
    bool hasDefault = false;
    for (const auto& n : names) hasDefault = hasDefault || n == "Default";
    if (!hasDefault) next.push_back({0, "Default", 0});
    int nextId = 1;
    // Background, Default, GUI get ids 1, 0, 2 and values 0, 1, 2. Empty and repeated names are
    // skipped before an id is taken, so they leave no gaps.
    for (const auto& n : names) {
        bool duplicate = false;
        for (const auto& l : next) duplicate = duplicate || l.name == n;
        if (duplicate || n.empty()) continue;
        int id = n == "Default" ? 0 : nextId++;
        next.push_back({id, n, static_cast<int>(next.size())});
    }
    // A pending project table is applied by Layers() first and then overwritten, so the list given
    // here wins.
    Layers() = std::move(next);
}

const std::vector<SortingLayer>& SortingLayer::layers() { return Layers(); }

bool SortingLayer::IsValid(int id) { return FindById(id) != nullptr; }

int SortingLayer::NameToID(std::string_view name) {
    for (const auto& l : Layers()) {
        if (l.name == name) return l.id;
    }
    return 0;
}

std::string SortingLayer::IDToName(int id) {
    const SortingLayer* l = FindById(id);
    return l ? l->name : std::string();
}

bool ReadJsonValue(const nlohmann::json& j, SortingLayerByName& out, std::string& error) {
    if (!j.is_string()) {
        error = "expected the name of a sorting layer";
        return false;
    }
    const std::string& name = j.get_ref<const std::string&>();
    for (const auto& l : Layers()) {
        if (l.name == name) {
            // With a null target the name is still checked but nothing is stored; an unknown name
            // leaves the target as it was.
            if (out.id) *out.id = l.id;
            return true;
        }
    }
    error = "unknown sorting layer '" + name + "'";
    return false;
}

int SortingLayer::GetLayerValueFromID(int id) {
    const SortingLayer* l = FindById(id);
    // 0 is also the rearmost position, so an unknown id sorts with the first layer, which need not
    // be "Default".
    return l ? l->value : 0;
}

}  // namespace engine
