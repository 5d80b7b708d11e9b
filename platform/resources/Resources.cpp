/*
 * Maps asset names to files under the application's data path and keeps what was loaded in two
 * process-wide tables, one for assets and one for default-valued settings. A load asks the table
 * first, keyed by type and path, and reads the file only on a miss. The look-ups return a pointer
 * to the entry rather than the asset, because an entry whose value is null records a failed load.
 * Asynchronous requests run the same loads, put off until they are polled in a later frame.
 */
#include "platform/resources/Resources.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>

#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/resources/TemplateText.h"
#include "platform/serialization/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Key = std::pair<std::type_index, std::string>;
using KeyView = std::pair<std::type_index, std::string_view>;

// A look-up takes the path as a view: finding a cached asset makes no string
// (and compares no type names, as an ordered map's type order would).
struct KeyHash {
    using is_transparent = void;
    template <class K>
    std::size_t operator()(const K& k) const {
        // Both Key and KeyView have first and second, so one template serves both. Turning the
        // path into a view makes a stored string and a looked-up view hash alike, which the
        // transparent look-up depends on.
        return k.first.hash_code() ^ (std::hash<std::string_view>{}(std::string_view(k.second)) * 31u);
    }
};
struct KeyEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        // Must treat as equal only keys that KeyHash hashes alike, so a change to one has to be
        // matched in the other.
        return a.first == b.first && std::string_view(a.second) == std::string_view(b.second);
    }
};

// Text assets may carry any of these extensions; the bare name is tried first.
constexpr const char* kTextExtensions[] = {".txt", ".json", ".csv", ".xml", ".bytes", ".html", ".yaml"};

bool IsFile(const std::string& path) {
    // With an error code the query answers false for a missing or unreadable path instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::string LastPart(std::string_view path) {
    // "story/intro" gives "intro"; a path without a slash is returned whole.
    auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Stands outside the unnamed namespace because Resources names engine::ResourcesState as a friend,
// which lets it use the private Entry.
struct ResourcesState {
    std::unordered_map<Key, Resources::Entry, KeyHash, KeyEqual> assets;
    std::unordered_map<Key, Resources::Entry, KeyHash, KeyEqual> defaults;
};

namespace {
ResourcesState& state() {
    // Kept to the process's end: freeing every loaded template and asset at
    // exit is about 3 M instructions (a sixtieth of a first run) of work the
    // system does at once. Tests clear it through the reset below.
    static ResourcesState& s = *new ResourcesState;
    return s;
}
// Clearing destroys the owned assets, so raw pointers from earlier loads dangle after a reset; the
// state object itself stays.
StaticReset reset_{"engine::Resources", [] {
                       state().assets.clear();
                       state().defaults.clear();
                   }};
}  // namespace

// [SECTION] Requests

ResourceRequest::ResourceRequest(std::function<Object*()> load) : load_(std::move(load)), frame_(Time::frameCount()) {}

// The load runs inside the first poll that is allowed to finish, on the caller's thread. A request
// made in frame 12 answers false throughout frame 12 and loads when polled in frame 13 or later.
bool ResourceRequest::isDone() {
    if (done_) return true;
    if (Engine::Current() && Time::frameCount() == frame_) return false;
    // Set before the load runs, so a poll made from within the load returns at once instead of
    // starting it again.
    done_ = true;
    asset_ = Ref<Object>(load_());
    // Drops the function, and with it the path it captured, since it is not called twice.
    load_ = nullptr;
    return true;
}

Object* ResourceRequest::asset() {
    // Called for its effect: asking for the asset may itself carry out the load.
    isDone();
    return asset_.get();
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path) {
    // The lambda outlives this call, so it needs its own copy of the characters behind the view.
    std::string p(path);
    return std::make_shared<ResourceRequest>([p]() -> Object* { return Load(p); });
}

// [SECTION] Files

std::string Resources::ResourceFile(std::string_view path) {
    return Application::dataPath() + "/resources/" + std::string(path) + ".json";
}

std::string Resources::TemplateFile(std::string_view name) {
    return Application::dataPath() + "/templates/" + std::string(name) + ".json";
}

std::string Resources::DisplayName(const std::string& file) {
    const std::string& root = Application::dataPath();
    // With the root "/game/data", "/game/data/texts/a.txt" becomes "texts/a.txt". The test for the
    // slash keeps "/game/data2/a.txt" whole, and the size test makes sure that something follows
    // the slash.
    if (file.size() > root.size() + 1 && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/') {
        return file.substr(root.size() + 1);
    }
    return file;
}

bool Resources::TemplateExists(std::string_view name) { return !name.empty() && IsFile(TemplateFile(name)); }

// Has three outcomes: true with an object in j, false for no file, and false with typeMismatch set
// for another type's file. Load<T> remembers only the last as a failure, so a missing file is
// looked for again.
bool Resources::ReadResourceJson(std::string_view path, const std::string& typeName, nlohmann::json& j,
                                 bool& typeMismatch) {
    typeMismatch = false;
    std::string file = ResourceFile(path);
    if (path.empty() || !IsFile(file)) return false;
    std::string display = DisplayName(file);
    if (!detail::LoadJsonFile(file, display, j)) {
        // Unreadable data is still "there": the caller keeps defaults.
        j = nlohmann::json::object();
        return true;
    }
    if (!j.is_object()) {
        Debug::LogError("Data error in '" + display + "' at '(top)': expected an object, found " + j.type_name());
        j = nlohmann::json::object();
        return true;
    }
    // A file without "$type" is accepted as it is.
    if (auto it = j.find("$type"); it != j.end()) {
        if (!it->is_string() || it->get<std::string>() != typeName) {
            Debug::LogError("Data error in '" + display + "' at '$type': the asset is a " +
                            (it->is_string() ? "'" + it->get<std::string>() + "'" : std::string("(not a name)")) +
                            ", not a '" + typeName + "'");
            typeMismatch = true;
            return false;
        }
    }
    return true;
}

// [SECTION] Cache

Resources::Entry* Resources::FindEntry(std::type_index type, std::string_view path) {
    // A non-null result may still hold a null value, which means the load failed before; callers
    // must return that rather than retry.
    auto& a = state().assets;
    auto it = a.find(KeyView{type, path});
    return it == a.end() ? nullptr : &it->second;
}

Resources::Entry& Resources::Store(std::type_index type, std::string_view path, Entry entry) {
    // Only storing builds an owning key. The returned reference survives later insertions, since
    // an unordered_map does not move its elements when it rehashes.
    auto& slot = state().assets[Key{type, std::string(path)}];
    // Replacing an entry destroys the asset it owned.
    slot = std::move(entry);
    return slot;
}

Resources::Entry* Resources::FindDefault(std::type_index type, std::string_view path) {
    // Kept apart from loaded assets: LoadSettings tries Load first, so a file that appears later
    // wins over the stored default.
    auto& a = state().defaults;
    auto it = a.find(KeyView{type, path});
    return it == a.end() ? nullptr : &it->second;
}

Resources::Entry& Resources::StoreDefault(std::type_index type, std::string_view path, Entry entry) {
    auto& slot = state().defaults[Key{type, std::string(path)}];
    slot = std::move(entry);
    return slot;
}

void Resources::UnloadAsset(Object* asset) {
    if (!asset) return;
    // The tables are keyed by path, not by pointer, so this is a linear search through both.
    for (auto* m : {&state().assets, &state().defaults}) {
        for (auto it = m->begin(); it != m->end(); ++it) {
            if (it->second.owner.get() == asset) {
                // The owner is taken out first, so the asset's destructor runs only once its entry
                // has left the table.
                auto owned = std::move(it->second.owner);
                m->erase(it);
                return;  // `owned` dies here, so every Ref to it reads null
            }
        }
    }
}

void Resources::UnloadUnusedAssets() {
    // Works on the key's type alone, so remembered template failures go too and those files are
    // read again at the next load.
    std::erase_if(state().assets, [](const auto& kv) {
        return kv.first.first == std::type_index(typeid(Template)) ||
               kv.first.first == std::type_index(typeid(TextAsset));
    });
}

// [SECTION] Kinds

TextAsset* Resources::LoadText(std::string_view name) {
    const std::type_index key(typeid(TextAsset));
    // The value was stored as a TextAsset pointer turned into void*, so the cast back must name
    // exactly that type.
    if (Entry* e = FindEntry(key, name)) return static_cast<TextAsset*>(e->value);
    if (name.empty()) return nullptr;
    std::string base = Application::dataPath() + "/texts/" + std::string(name);
    std::string file;
    if (IsFile(base)) {
        file = base;
    } else {
        // The order of the list decides: for "notes", "notes.txt" is taken before "notes.json".
        for (const char* ext : kTextExtensions) {
            if (IsFile(base + ext)) {
                file = base + ext;
                break;
            }
        }
    }
    std::optional<std::string> content;
    // A miss is not stored, so the files are looked for again at the next call.
    if (file.empty() || !(content = ReadAllText(file))) return nullptr;
    // The asset is named by its last part while the cache keeps the full name as asked for;
    // "notes" and "notes.txt" are therefore separate entries even when they read one file.
    auto asset = std::make_unique<TextAsset>(LastPart(name), std::move(*content));
    Entry e;
    e.value = asset.get();
    e.owner = std::move(asset);
    return static_cast<TextAsset*>(Store(key, name, std::move(e)).value);
}

Template* Resources::LoadTemplate(std::string_view name) {
    const std::type_index key(typeid(Template));
    // A template that failed earlier gives null here without its file being read again.
    if (Entry* e = FindEntry(key, name)) return static_cast<Template*>(e->value);
    if (!TemplateExists(name)) return nullptr;
    std::string file = TemplateFile(name);
    std::string display = DisplayName(file);
    std::shared_ptr<const TemplateData> data;
    if (std::optional<std::string> text = ReadAllText(file)) {
        data = detail::ParseTemplateText(*text, std::string(name), display);
    } else {
        Debug::LogError("Data error in '" + display + "': cannot open the file");
    }
    if (!data) {
        // Remembered, so a bad template is reported once, not at every use.
        Store(key, name, Entry{});
        return nullptr;
    }
    auto t = std::make_unique<Template>(std::move(data));
    Entry e;
    e.value = t.get();
    e.owner = std::move(t);
    return static_cast<Template*>(Store(key, name, std::move(e)).value);
}

Object* Resources::Load(std::string_view path) {
    // A template that loads hides a text asset of the same name.
    if (Template* t = LoadTemplate(path)) return t;
    return LoadText(path);
}

}  // namespace engine
