#pragma once
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "host/AppHost/IAppHostPlugin.h"

namespace Modules::Trellis {

using AppHostPluginPtr = std::shared_ptr<IAppHostPlugin>;

// The plug-ins of one layer, in the order of adding.
class IAppHostPluginsHubChunk {
public:
    using const_iterator = std::vector<AppHostPluginPtr>::const_iterator;

    virtual ~IAppHostPluginsHubChunk() = default;
    virtual AppHostLayer Layer() const = 0;
    virtual int Count() const = 0;
    // The first plug-in whose concrete type is exactly `type`, or null.
    virtual AppHostPluginPtr Get(std::type_index type) const = 0;
    template <class T>
    std::shared_ptr<T> Get() const {
        return std::static_pointer_cast<T>(Get(typeid(T)));
    }
    virtual const_iterator begin() const = 0;
    virtual const_iterator end() const = 0;
};

// The host's plug-ins, at most one per concrete type, in chunks by layer.
// Enumerating sorts the chunks by layer, highest first. Belongs to the
// main thread.
class AppHostPluginsHub {
public:
    class Chunk final : public IAppHostPluginsHubChunk {
    public:
        explicit Chunk(AppHostLayer layer) : layer_(layer) {}

        AppHostLayer Layer() const override { return layer_; }
        int Count() const override { return static_cast<int>(plugins.size()); }
        void Add(AppHostPluginPtr plugin) { plugins.push_back(std::move(plugin)); }
        AppHostPluginPtr Get(std::type_index type) const override;
        using IAppHostPluginsHubChunk::Get;
        bool Remove(const AppHostPluginPtr& plugin);
        bool Remove(std::type_index type);
        template <class T>
        bool Remove() {
            return Remove(typeid(T));
        }
        void Clear() { plugins.clear(); }
        const_iterator begin() const override { return plugins.begin(); }
        const_iterator end() const override { return plugins.end(); }

    private:
        std::vector<AppHostPluginPtr> plugins;
        const AppHostLayer layer_;
    };

    using ChunkPtr = std::shared_ptr<Chunk>;

    // A second plug-in of one concrete type fails with "Failed to add plugin
    // of type '{0}' because it already exists." and changes nothing.
    void AddPlugin(AppHostPluginPtr plugin);
    AppHostPluginPtr GetPlugin(std::type_index type) const;
    template <class T>
    std::shared_ptr<T> GetPlugin() const {
        return std::static_pointer_cast<T>(GetPlugin(typeid(T)));
    }
    // True when the plug-in held under its concrete type is this object.
    bool ContainsPlugin(const AppHostPluginPtr& plugin) const;
    bool ContainsPlugin(std::type_index type) const { return uniquePlugins.count(type) != 0; }
    template <class T>
    bool ContainsPlugin() const {
        return ContainsPlugin(typeid(T));
    }
    bool RemovePlugin(const AppHostPluginPtr& plugin);
    bool RemovePlugin(std::type_index type);
    template <class T>
    bool RemovePlugin() {
        return RemovePlugin(typeid(T));
    }

    ChunkPtr GetChunk(AppHostLayer layer) const;
    bool ContainsChunk(AppHostLayer layer) const { return GetChunk(layer) != nullptr; }
    void Clear();
    // Insertion sort by layer, highest first; nothing when sorted.
    void Sort();

    // The chunks, sorted first.
    const std::vector<ChunkPtr>& Chunks() {
        Sort();
        return chunks;
    }
    std::vector<ChunkPtr>::const_iterator begin() { return Chunks().begin(); }
    std::vector<ChunkPtr>::const_iterator end() { return chunks.end(); }

private:
    std::vector<ChunkPtr> chunks;
    std::unordered_map<std::type_index, AppHostPluginPtr> uniquePlugins;
    bool isSorted = true;
};

}  // namespace Modules::Trellis
