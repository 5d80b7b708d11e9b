/*
 * Holds an application host's plug-ins in two stores: a map by concrete type, which enforces one
 * per type, and chunks by layer, which give the running order. Adding and removing must keep both
 * in step. A new or dropped chunk only clears isSorted; the sorting waits until the chunks are
 * next enumerated.
 */
#include "host/AppHost/AppHostPluginsHub.h"

#include <algorithm>

#include "host/TypeNameHelper.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis {
namespace {

// On a reference to a polymorphic object typeid gives the dynamic type, so a lookup by a base
// class or interface does not find the plug-in.
std::type_index ConcreteType(const IAppHostPlugin& plugin) { return typeid(plugin); }

}  // namespace

// [SECTION] Chunk

AppHostPluginPtr AppHostPluginsHub::Chunk::Get(std::type_index type) const {
    for (const auto& p : plugins) {
        if (ConcreteType(*p) == type) return p;
    }
    return nullptr;
}

bool AppHostPluginsHub::Chunk::Remove(const AppHostPluginPtr& plugin) {
    // Compares pointers, so another plug-in of the same type is no match.
    auto it = std::find(plugins.begin(), plugins.end(), plugin);
    if (it == plugins.end()) return false;
    plugins.erase(it);
    return true;
}

bool AppHostPluginsHub::Chunk::Remove(std::type_index type) {
    auto it = std::find_if(plugins.begin(), plugins.end(), [&](const auto& p) { return ConcreteType(*p) == type; });
    if (it == plugins.end()) return false;
    plugins.erase(it);
    return true;
}

// [SECTION] Hub

void AppHostPluginsHub::AddPlugin(AppHostPluginPtr plugin) {
    if (!plugin) return;
    const std::type_index type = ConcreteType(*plugin);
    // Checked before either store is touched, so a refused plug-in leaves no trace.
    if (uniquePlugins.count(type)) {
        throw engine::InvalidOperationException("Failed to add plugin of type '" +
                                                TypeNameHelper::GetRuntimeTypeName(typeid(*plugin)) +
                                                "' because it already exists.");
    }
    const AppHostLayer layer = plugin->Layer();
    uniquePlugins.emplace(type, plugin);
    ChunkPtr chunk = GetChunk(layer);
    if (!chunk) {
        chunk = std::make_shared<Chunk>(layer);
        chunks.push_back(chunk);
        // The new chunk went to the end whatever its layer. Adding to an existing chunk cannot
        // disturb the order, so the flag then stays as it was.
        isSorted = false;
    }
    chunk->Add(std::move(plugin));
}

AppHostPluginPtr AppHostPluginsHub::GetPlugin(std::type_index type) const {
    auto it = uniquePlugins.find(type);
    return it == uniquePlugins.end() ? nullptr : it->second;
}

bool AppHostPluginsHub::ContainsPlugin(const AppHostPluginPtr& plugin) const {
    return plugin && GetPlugin(ConcreteType(*plugin)) == plugin;
}

bool AppHostPluginsHub::RemovePlugin(const AppHostPluginPtr& plugin) {
    if (!plugin) return false;
    uniquePlugins.erase(ConcreteType(*plugin));
    ChunkPtr chunk = GetChunk(plugin->Layer());
    if (!chunk) return false;
    const bool removed = chunk->Remove(plugin);
    if (chunk->Count() == 0) {
        chunks.erase(std::find(chunks.begin(), chunks.end(), chunk));
        isSorted = false;
    }
    return removed;
}

bool AppHostPluginsHub::RemovePlugin(std::type_index type) {
    // This copy keeps the plug-in alive once its map entry is erased, as its layer is still needed
    // to find the chunk.
    AppHostPluginPtr plugin = GetPlugin(type);
    if (!plugin) return false;
    uniquePlugins.erase(type);
    ChunkPtr chunk = GetChunk(plugin->Layer());
    if (!chunk) return false;
    const bool removed = chunk->Remove(type);
    if (chunk->Count() == 0) {
        // The chunk came from GetChunk, so find cannot miss and erase gets a valid iterator.
        chunks.erase(std::find(chunks.begin(), chunks.end(), chunk));
        isSorted = false;
    }
    return removed;
}

// Application and Default are both 0, so they share one chunk.
AppHostPluginsHub::ChunkPtr AppHostPluginsHub::GetChunk(AppHostLayer layer) const {
    for (const auto& c : chunks) {
        if (c->Layer() == layer) return c;
    }
    return nullptr;
}

void AppHostPluginsHub::Clear() {
    uniquePlugins.clear();
    chunks.clear();
    isSorted = true;
}

// Each pass shifts lower layers right until the moving chunk fits. Layers 0, 100, 10 become 100,
// 0, 10 after the first pass and 100, 10, 0 after the second.
void AppHostPluginsHub::Sort() {
    if (isSorted) return;
    for (std::size_t i = 1; i < chunks.size(); ++i) {
        ChunkPtr moving = chunks[i];
        std::size_t j = i;
        for (; j > 0 && static_cast<std::int32_t>(chunks[j - 1]->Layer()) < static_cast<std::int32_t>(moving->Layer());
             --j) {
            chunks[j] = chunks[j - 1];
        }
        chunks[j] = std::move(moving);
    }
    isSorted = true;
}

}  // namespace Modules::Trellis
