// Skeleton data files: <data path>/skeletons/<name>.json, one JSON object.
//
//   {
//     "bones": [                                 parents before children
//       {"name": "root"},
//       {"name": "body", "parent": "root", "position": [0, 20], "rotation": 0, "scale": [1, 1]}
//     ],
//     "slots": [{"name": "body", "bone": "body", "attachment": "body"}],
//     "skins": {"default": {}, "naked": {"body": "body_naked"}},   skin: slot -> attachment
//     "parts": [{"name": "front", "slots": ["body"]}],            separately drawn slot groups
//     "events": {"Landing": {"int": 1, "float": 0.5, "string": "snow"}},
//     "animations": {
//       "idle": {"duration": 1.0, "events": [{"name": "Landing", "time": 0.5, "int": 2}]}
//     }
//   }
//
// Every member is optional except the names, "bone" of a slot, "duration" of
// an animation and "name" and "time" of an event key. An event key may
// override the event's "int", "float" and "string". Event times lie within
// [0, duration]. A member that the format does not have is an error (it
// catches typos), as is a value of the wrong kind or a name that refers to
// nothing; errors name the file and the path of the field.
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"

namespace engine {

using Json = nlohmann::ordered_json;

const std::string* Skin::AttachmentFor(int slot) const {
    for (const auto& [s, name] : attachments) {
        if (s == slot) return &name;
    }
    return nullptr;
}

namespace {

struct DataError {
    std::string message;
};

template <class T>
const T* FindByName(const std::vector<T>& list, std::string_view name) {
    for (const auto& item : list) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

}  // namespace

// Reads the JSON into a SkeletonData, keeping the path of the field being read
// for error messages.
class SkeletonDataParser {
public:
    static std::shared_ptr<const SkeletonData> Run(std::string_view json, std::string name, const std::string& source,
                                                   std::string& error) {
        auto data = std::make_shared<SkeletonData>();
        data->name_ = std::move(name);
        try {
            Json root = Json::parse(json.begin(), json.end());
            SkeletonDataParser(*data).Read(root);
        } catch (const Json::parse_error& e) {
            error = "Skeleton data '" + source + "': not valid JSON (" + e.what() + ")";
            return nullptr;
        } catch (const DataError& e) {
            error = "Skeleton data '" + source + "': " + e.message;
            return nullptr;
        }
        return data;
    }

private:
    explicit SkeletonDataParser(SkeletonData& out) : out_(out) {}

    void Read(const Json& root) {
        RequireObject(root);
        Known(root, {"bones", "slots", "skins", "parts", "events", "animations"});
        // Sizes are fixed before anything points into the lists.
        if (auto* j = Member(root, "bones")) ReadList(*j, "bones", [&](const Json& b, int i) { ReadBone(b, i); });
        if (auto* j = Member(root, "slots")) ReadList(*j, "slots", [&](const Json& s, int i) { ReadSlot(s, i); });
        if (auto* j = Member(root, "skins")) ReadSkins(*j);
        if (auto* j = Member(root, "parts")) ReadList(*j, "parts", [&](const Json& p, int) { ReadPart(p); });
        if (auto* j = Member(root, "events")) ReadEvents(*j);
        if (auto* j = Member(root, "animations")) ReadAnimations(*j);
    }

private:
    // --- paths and checks
    struct Scope {
        SkeletonDataParser& p;
        std::size_t size;
        Scope(SkeletonDataParser& parser, const std::string& part) : p(parser), size(parser.path_.size()) {
            if (!p.path_.empty() && (part.empty() || part.front() != '[')) p.path_ += '.';
            p.path_ += part;
        }
        ~Scope() { p.path_.resize(size); }
    };

    [[noreturn]] void Fail(const std::string& what) const {
        throw DataError{(path_.empty() ? std::string("(root)") : path_) + ": " + what};
    }
    void RequireObject(const Json& j) const {
        if (!j.is_object()) Fail("expected an object");
    }
    const Json* Member(const Json& j, const char* name) const {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    }
    void Known(const Json& j, std::initializer_list<const char*> names) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = std::any_of(names.begin(), names.end(), [&](const char* n) { return it.key() == n; });
            if (!known) {
                Scope s(*this, it.key());
                Fail("unknown field");
            }
        }
    }
    template <class F>
    void ReadList(const Json& j, const char* name, F each) {
        Scope s(*this, name);
        if (!j.is_array()) Fail("expected a list");
        for (std::size_t i = 0; i < j.size(); ++i) {
            Scope item(*this, "[" + std::to_string(i) + "]");
            each(j[i], static_cast<int>(i));
        }
    }
    std::string Text(const Json& j, const char* name, bool required, std::string fallback = {}) {
        const Json* v = Member(j, name);
        if (!v) {
            if (required) {
                Scope s(*this, name);
                Fail("missing");
            }
            return fallback;
        }
        Scope s(*this, name);
        if (!v->is_string()) Fail("expected a text");
        return v->get<std::string>();
    }
    std::string Name(const Json& j) {
        std::string name = Text(j, "name", true);
        if (name.empty()) {
            Scope s(*this, "name");
            Fail("must not be empty");
        }
        return name;
    }
    float Number(const Json& j, const char* name, bool required, float fallback = 0.0f) {
        const Json* v = Member(j, name);
        Scope s(*this, name);
        if (!v) {
            if (required) Fail("missing");
            return fallback;
        }
        return NumberValue(*v);
    }
    float NumberValue(const Json& v) const {
        if (!v.is_number()) Fail("expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) Fail("expected a finite number");
        return static_cast<float>(d);
    }
    int Integer(const Json& j, const char* name, int fallback) {
        const Json* v = Member(j, name);
        if (!v) return fallback;
        Scope s(*this, name);
        if (!v->is_number_integer()) Fail("expected a whole number");
        auto n = v->get<long long>();
        if (n < INT32_MIN || n > INT32_MAX) Fail("out of range");
        return static_cast<int>(n);
    }
    Vector2 Vec2(const Json& j, const char* name, Vector2 fallback) {
        const Json* v = Member(j, name);
        if (!v) return fallback;
        Scope s(*this, name);
        if (!v->is_array() || v->size() != 2) Fail("expected a list of 2 numbers");
        return {NumberValue((*v)[0]), NumberValue((*v)[1])};
    }
    template <class T>
    int IndexOf(const std::vector<T>& list, const std::string& name, const char* field, const char* kind) {
        if (auto* found = FindByName(list, name)) return found->index;
        Scope s(*this, field);
        Fail(std::string("no ") + kind + " named '" + name + "'");
    }
    template <class T>
    void Unique(const std::vector<T>& list, const std::string& name, const char* kind) {
        if (FindByName(list, name)) Fail(std::string("a second ") + kind + " named '" + name + "'");
    }

    // --- sections
    void ReadBone(const Json& j, int index) {
        RequireObject(j);
        Known(j, {"name", "parent", "position", "rotation", "scale"});
        BoneData bone;
        bone.name = Name(j);
        Unique(out_.bones_, bone.name, "bone");
        bone.index = index;
        std::string parent = Text(j, "parent", false);
        if (!parent.empty()) {
            // Only earlier bones can be parents, so there are no cycles.
            bone.parent = IndexOf(out_.bones_, parent, "parent", "earlier bone");
        }
        bone.position = Vec2(j, "position", {});
        bone.rotation = Number(j, "rotation", false);
        bone.scale = Vec2(j, "scale", {1.0f, 1.0f});
        out_.bones_.push_back(std::move(bone));
    }

    void ReadSlot(const Json& j, int index) {
        RequireObject(j);
        Known(j, {"name", "bone", "attachment"});
        SlotData slot;
        slot.name = Name(j);
        Unique(out_.slots_, slot.name, "slot");
        slot.index = index;
        slot.bone = IndexOf(out_.bones_, Text(j, "bone", true), "bone", "bone");
        slot.attachment = Text(j, "attachment", false);
        out_.slots_.push_back(std::move(slot));
    }

    void ReadSkins(const Json& j) {
        Scope s(*this, "skins");
        RequireObject(j);
        for (auto it = j.begin(); it != j.end(); ++it) {
            Scope skinScope(*this, it.key());
            RequireObject(*it);
            Skin skin;
            skin.name = it.key();
            for (auto a = it->begin(); a != it->end(); ++a) {
                Scope slotScope(*this, a.key());
                auto* slot = FindByName(out_.slots_, a.key());
                if (!slot) Fail("no slot of that name");
                if (!a->is_string()) Fail("expected a text");
                skin.attachments.emplace_back(slot->index, a->get<std::string>());
            }
            out_.skins_.push_back(std::move(skin));
        }
    }

    void ReadPart(const Json& j) {
        RequireObject(j);
        Known(j, {"name", "slots"});
        PartData part;
        part.name = Name(j);
        Unique(out_.parts_, part.name, "part");
        if (auto* slots = Member(j, "slots")) {
            ReadList(*slots, "slots", [&](const Json& s, int) {
                if (!s.is_string()) Fail("expected a text");
                auto* slot = FindByName(out_.slots_, s.get<std::string>());
                if (!slot) Fail("no slot named '" + s.get<std::string>() + "'");
                part.slots.push_back(slot->index);
            });
        }
        out_.parts_.push_back(std::move(part));
    }

    void ReadEvents(const Json& j) {
        Scope s(*this, "events");
        RequireObject(j);
        out_.events_.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            Scope e(*this, it.key());
            RequireObject(*it);
            Known(*it, {"int", "float", "string"});
            if (it.key().empty()) Fail("an event needs a name");
            EventData data;
            data.name_ = it.key();
            data.int_ = Integer(*it, "int", 0);
            data.float_ = Number(*it, "float", false);
            data.string_ = Text(*it, "string", false);
            out_.events_.push_back(std::move(data));
        }
    }

    void ReadAnimations(const Json& j) {
        Scope s(*this, "animations");
        RequireObject(j);
        out_.animations_.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            Scope a(*this, it.key());
            RequireObject(*it);
            Known(*it, {"duration", "events"});
            if (it.key().empty()) Fail("an animation needs a name");
            Animation anim;
            anim.name_ = it.key();
            anim.duration_ = Number(*it, "duration", true);
            if (anim.duration_ < 0.0f) {
                Scope d(*this, "duration");
                Fail("must not be negative");
            }
            if (auto* keys = Member(*it, "events")) {
                ReadList(*keys, "events",
                         [&](const Json& k, int) { anim.events_.push_back(ReadKey(k, anim.duration_)); });
            }
            std::stable_sort(anim.events_.begin(), anim.events_.end(),
                             [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time_ < y.time_; });
            out_.animations_.push_back(std::move(anim));
        }
    }

    SkeletonEvent ReadKey(const Json& j, float duration) {
        RequireObject(j);
        Known(j, {"name", "time", "int", "float", "string"});
        SkeletonEvent key;
        std::string name = Name(j);
        auto* data = FindEventIn(out_.events_, name);
        if (!data) {
            Scope s(*this, "name");
            Fail("no event named '" + name + "'");
        }
        key.data_ = data;
        key.time_ = Number(j, "time", true);
        if (key.time_ < 0.0f || key.time_ > duration) {
            Scope s(*this, "time");
            Fail("must lie within the animation's duration");
        }
        key.int_ = Integer(j, "int", data->int_);
        key.float_ = Number(j, "float", false, data->float_);
        key.string_ = Text(j, "string", false, data->string_);
        return key;
    }

    static const EventData* FindEventIn(const std::vector<EventData>& list, std::string_view name) {
        for (const auto& e : list) {
            if (e.name_ == name) return &e;
        }
        return nullptr;
    }

    SkeletonData& out_;
    std::string path_;
};

namespace {

struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> byName;
};
Cache& cache() {
    static Cache c;
    return c;
}
StaticReset reset_{"SkeletonData", [] { SkeletonData::ClearCache(); }};

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, const std::string& source,
                                                        std::string& error) {
    return SkeletonDataParser::Run(json, source, source, error);
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
    auto& c = cache();
    {
        std::lock_guard lock(c.mutex);
        auto it = c.byName.find(name);
        if (it != c.byName.end()) return it->second;
    }
    // Names come from data; keep them to plain file names inside the folder.
    if (!IsPlainFileName(name)) {
        Debug::LogError("Skeleton data '" + std::string(name) + "': not a valid skeleton name");
        return nullptr;
    }
    std::string path = Application::dataPath() + "/skeletons/" + std::string(name) + ".json";
    std::optional<std::string> text = ReadAllText(path);
    if (!text) {
        Debug::LogError("Skeleton data '" + path + "': cannot read the file");
        return nullptr;
    }
    std::string error;
    auto parsed = SkeletonDataParser::Run(*text, std::string(name), path, error);
    if (!parsed) {
        Debug::LogError(error);
        return nullptr;
    }
    std::lock_guard lock(c.mutex);
    auto [it, inserted] = c.byName.emplace(std::string(name), parsed);
    return it->second;
}

void SkeletonData::ClearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.byName.clear();
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const auto& a : animations_) {
        if (a.name() == name) return &a;
    }
    return nullptr;
}

const EventData* SkeletonData::FindEvent(std::string_view name) const {
    for (const auto& e : events_) {
        if (e.name() == name) return &e;
    }
    return nullptr;
}

const Skin* SkeletonData::FindSkin(std::string_view name) const { return FindByName(skins_, name); }
const BoneData* SkeletonData::FindBone(std::string_view name) const { return FindByName(bones_, name); }
const SlotData* SkeletonData::FindSlot(std::string_view name) const { return FindByName(slots_, name); }

}  // namespace engine
