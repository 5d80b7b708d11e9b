#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "platform/core/Debug.h"
#include "platform/core/Object.h"
#include "platform/core/TypeName.h"
#include "platform/resources/SettingsAsset.h"
#include "platform/resources/Template.h"
#include "platform/resources/TextAsset.h"
#include "platform/serialization/JsonReader.h"

namespace engine {

// Something that finishes over frames; poll isDone().
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool isDone() = 0;
    virtual float progress() { return isDone() ? 1.0f : 0.0f; }
};

// An asynchronous resource load. It completes in the first frame after the
// one that asked for it (at once when no engine runs); asset() is then the
// loaded asset, or null when there is none.
class ResourceRequest final : public AsyncOperation {
public:
    ResourceRequest(std::function<Object*()> load);
    bool isDone() override;
    Object* asset();

private:
    std::function<Object*()> load_;
    Ref<Object> asset_;
    int frame_;
    bool done_ = false;
};

// The game's data under Application::dataPath():
//   resources/<path>.json   settings assets and other typed resources
//   templates/<path>.json   templates of scene objects
//   texts/<name>[.ext]      text assets
// Loaded assets are cached until unloaded; the cache is reset with the
// engine's static state.
class Resources {
public:
    // A settings asset (a type with Fields()), a Template or a TextAsset.
    // Settings: null when the file is missing or names another "$type" (an
    // error); a file with bad values logs every error and gives an instance
    // with the type's defaults. The pointer stays valid until the asset is
    // unloaded; keep a Ref for longer when T is an engine object.
    template <class T>
    static T* Load(std::string_view path);

    // A settings asset by name (the type's simple name by default) that is
    // never null: when the file is missing a warning is logged once and an
    // instance with the type's defaults is kept in its place.
    template <class T>
    static T& LoadSettings(std::string_view name = {});

    // Any asset at the path: a template when templates/<path>.json exists,
    // else a text asset; null when there is neither.
    static Object* Load(std::string_view path);

    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path);
    template <class T>
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        static_assert(std::is_base_of_v<Object, T>, "asynchronous loads give engine objects");
        std::string p(path);
        return std::make_shared<ResourceRequest>([p]() -> Object* { return Load<T>(p); });
    }

    // Drops the asset from the cache and destroys it: every Ref to it reads
    // null and the next Load reads the file again. Settings assets that are
    // plain structs are not engine objects and are not unloaded this way.
    static void UnloadAsset(Object* asset);
    // Drops every cached asset no instance depends on: templates and text
    // assets (instances keep what they need of their template). Settings
    // assets stay, since callers hold them by pointer.
    static void UnloadUnusedAssets();

    // Whether templates/<name>.json exists.
    static bool TemplateExists(std::string_view name);
    // Full file paths, and the forms used in messages ("resources/X.json").
    static std::string ResourceFile(std::string_view path);
    static std::string TemplateFile(std::string_view name);
    static std::string DisplayName(const std::string& file);

private:
    friend struct ResourcesState;
    struct Entry {
        std::unique_ptr<Object> owner;  // null for a failed load
        void* value = nullptr;
    };
    static Entry* FindEntry(std::type_index type, std::string_view path);
    static Entry& Store(std::type_index type, std::string_view path, Entry entry);
    static Entry* FindDefault(std::type_index type, std::string_view path);
    static Entry& StoreDefault(std::type_index type, std::string_view path, Entry entry);
    static TextAsset* LoadText(std::string_view name);
    static Template* LoadTemplate(std::string_view name);
    // Reads resources/<path>.json; false when there is no such file. On
    // success `j` holds it and its "$type" (if any) matched `typeName`.
    static bool ReadResourceJson(std::string_view path, const std::string& typeName, nlohmann::json& j,
                                 bool& typeMismatch);

    template <class T>
    struct Box final : Object {
        T value;
    };
    template <class T>
    static Entry MakeEntry() {
        Entry e;
        if constexpr (std::is_base_of_v<Object, T>) {
            auto owned = std::make_unique<T>();
            e.value = owned.get();
            e.owner = std::move(owned);
        } else {
            auto owned = std::make_unique<Box<T>>();
            e.value = &owned->value;
            e.owner = std::move(owned);
        }
        return e;
    }
};

template <class T>
T* Resources::Load(std::string_view path) {
    if constexpr (std::is_same_v<T, TextAsset>) {
        return LoadText(path);
    } else if constexpr (std::is_same_v<T, Template>) {
        return LoadTemplate(path);
    } else {
        static_assert(HasFields<T>, "settings assets declare Fields() (see assets/README.md)");
        static_assert(!std::is_base_of_v<Component, T>, "components come from templates: use Instantiate<T>(path)");
        const std::type_index key(typeid(T));
        if (Entry* e = FindEntry(key, path)) return static_cast<T*>(e->value);
        nlohmann::json j;
        bool mismatch = false;
        if (!ReadResourceJson(path, SimpleTypeName<T>(), j, mismatch)) {
            if (!mismatch) return nullptr;
            // Remember the failure so the error is logged once.
            return static_cast<T*>(Store(key, path, Entry{}).value);
        }
        Entry entry = MakeEntry<T>();
        ReadContext ctx(DisplayName(ResourceFile(path)));
        ReadFields(j, *static_cast<T*>(entry.value), ctx);
        if (!ctx.ok()) {
            ctx.LogErrors();
            entry = MakeEntry<T>();  // defaults, not a half-read value
        }
        if constexpr (std::is_base_of_v<Object, T>) {
            entry.owner->SetName(std::string(path.substr(path.rfind('/') + 1)));
        }
        return static_cast<T*>(Store(key, path, std::move(entry)).value);
    }
}

template <class T>
T& Resources::LoadSettings(std::string_view name) {
    std::string n = name.empty() ? SimpleTypeName<T>() : std::string(name);
    if (T* t = Load<T>(n)) return *t;
    const std::type_index key(typeid(T));
    if (Entry* e = FindDefault(key, n)) return *static_cast<T*>(e->value);
    Debug::LogWarning("No settings asset '" + n + "' found (" + DisplayName(ResourceFile(n)) +
                      "), using default values");
    return *static_cast<T*>(StoreDefault(key, n, MakeEntry<T>()).value);
}

}  // namespace engine
