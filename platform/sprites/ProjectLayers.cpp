/*
 * Loads the project's layer table on demand and hands it to LayerMask and SortingLayer. A pending
 * flag drives this: a static reset raises it, and the next EnsureApplied runs Apply, whether the
 * call comes from the engine creation hook, the LayerMask names provider or a sorting layer
 * lookup. Apply reads and checks the whole table before it changes either list.
 */
#include "platform/sprites/ProjectLayers.h"

#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/StaticState.h"
#include "platform/resources/Resources.h"
#include "platform/resources/SettingsRegistry.h"
#include "platform/sprites/SortingLayer.h"

namespace engine {
namespace {

bool g_pending = true;
StaticReset reset_{"engine::ProjectLayers", [] { g_pending = true; }};

[[maybe_unused]] const bool g_atStart = [] {
    Engine::AddCreationHook([](Engine&) { ProjectLayers::EnsureApplied(); });
    LayerMask::SetNamesProvider(&ProjectLayers::EnsureApplied);
    return true;
}();

bool Check(const ProjectLayers& table, const std::string& display) {
    bool ok = true;
    // Goes on after a bad entry so that one load logs them all.
    for (std::size_t i = 0; i < table.layers.size(); ++i) {
        const auto& l = table.layers[i];
        if (l.layer < 0 || l.layer >= LayerMask::kLayerCount || l.name.empty()) {
            Debug::LogError("Data error in '" + display + "' at 'layers[" + std::to_string(i) +
                            "]': a layer needs a number from 0 to 31 and a name");
            ok = false;
        }
    }
    return ok;
}

}  // namespace

ENGINE_REGISTER_SETTINGS(ProjectLayers);

void ProjectLayers::Apply() {
    // Cleared before any work, because SetLayers below calls EnsureApplied again and would
    // otherwise recurse. A missing or bad file is therefore not retried until the next reset or a
    // direct Apply.
    g_pending = false;
    const std::string file = Resources::ResourceFile("ProjectLayers");
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return;
    const std::string display = Resources::DisplayName(file);
    ProjectLayers table;
    if (!ReadJsonFile(file, table, display) || !Check(table, display)) return;
    LayerMask::ResetLayerNames();
    for (const auto& l : table.layers) LayerMask::SetLayerName(l.layer, l.name);
    SortingLayer::SetLayers(table.sortingLayers);
}

void ProjectLayers::EnsureApplied() {
    if (g_pending) Apply();
}

}  // namespace engine
