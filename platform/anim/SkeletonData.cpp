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
//       "idle": {"duration": 1.0, "events": [{"name": "Landing", "time": 0.5, "int": 2}],
//                "bones": {"body": {"rotation": [{"time": 0, "value": 0}, {"time": 0.5, "value": 30}],
//                                   "position": [{"time": 0, "value": [0, 0], "stepped": true}],
//                                   "scale": [{"time": 0.5, "value": [1, 1.2]}]}}}
//     }
//   }
//
// Every member is optional except the names, "bone" of a slot, "duration" of
// an animation and "name" and "time" of an event key. An event key may
// override the event's "int", "float" and "string". Event times lie within
// [0, duration]. Bone keys need "time" (within the duration, in order) and
// "value"; a rotation's value is degrees added to the setup rotation, a
// position's is added to the setup position, a scale's multiplies the setup
// scale. A member that the format does not have is an error (it
// catches typos), as is a value of the wrong kind or a name that refers to
// nothing; errors name the file and the path of the field.
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/StaticState.h"
#include "platform/serialization/Files.h"
#include "platform/serialization/FormReader.h"
#include "platform/serialization/JsonReader.h"

namespace engine {

// Returns the address of the stored name, or null when the skin says nothing about the slot. The
// two differ from an empty name, which is a real entry and leaves the slot without an attachment.
const std::string* Skin::AttachmentFor(int slot) const {
    for (const auto& [s, name] : attachments) {
        if (s == slot) return &name;
    }
    return nullptr;
}

namespace {

// The result points into the vector and goes stale when the vector grows, which is why the parser
// stores indices of bones and slots rather than these pointers.
template <class T>
const T* FindByName(const std::vector<T>& list, std::string_view name) {
    for (const auto& item : list) {
        if (item.name == name) return &item;
    }
    return nullptr;
}

// The file's form, read by the data layer; names that refer to other parts,
// required fields and ranges are checked after.
struct BoneForm {
    // Optional, so that a name left out can be told from an empty one; NameOf words the two errors
    // differently.
    std::optional<std::string> name;
    std::string parent;
    Vector2 position;
    float rotation = 0.0f;
    Vector2 scale{1.0f, 1.0f};

    // The JSON names and the members they fill. The quick reader and the error-reporting one both
    // work from this list, so a new field has to be added here to be read by either.
    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("parent", parent);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
    }
};

// Name and bone are required and therefore optional types, checked in ReadSlot. Attachment has a
// plain default: left out, it reads as empty, and the slot shows nothing unless a skin fills it.
struct SlotForm {
    std::optional<std::string> name;
    std::optional<std::string> bone;
    std::string attachment;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("bone", bone);
        v("attachment", attachment);
    }
};

struct PartForm {
    std::optional<std::string> name;
    // Slot names as written in the file; ReadPart turns them into indices.
    std::vector<std::string> slots;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("slots", slots);
    }
};

// The values a key falls back on when it does not give its own.
struct EventForm {
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    template <class V>
    void Fields(V& v) {
        v("int", intValue);
        v("float", floatValue);
        v("string", stringValue);
    }
};

struct KeyForm {
    std::optional<std::string> name;
    std::optional<float> time;
    // Optional so that an explicit 0 still overrides: with an event int of 1, a key with "int": 0
    // yields 0 and a key without "int" yields 1.
    std::optional<int> intValue;
    std::optional<float> floatValue;
    std::optional<std::string> stringValue;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("time", time);
        v("int", intValue);
        v("float", floatValue);
        v("string", stringValue);
    }
};

// T is float for rotation and Vector2 for position and scale. Time and value are both required,
// which ReadTimeline checks.
template <class T>
struct BoneKeyForm {
    std::optional<float> time;
    std::optional<T> value;
    bool stepped = false;

    template <class V>
    void Fields(V& v) {
        v("time", time);
        v("value", value);
        v("stepped", stepped);
    }
};

// An empty list means the same as a missing one: the property is not animated.
struct BoneTimelinesForm {
    std::vector<BoneKeyForm<float>> rotation;
    std::vector<BoneKeyForm<Vector2>> position;
    std::vector<BoneKeyForm<Vector2>> scale;

    template <class V>
    void Fields(V& v) {
        v("rotation", rotation);
        v("position", position);
        v("scale", scale);
    }
};

struct AnimationForm {
    std::optional<float> duration;
    std::vector<KeyForm> events;
    std::map<std::string, BoneTimelinesForm> bones;

    template <class V>
    void Fields(V& v) {
        v("duration", duration);
        v("events", events);
        v("bones", bones);
    }
};

// Bones, slots and parts are lists because their order in the file becomes their index. Skins,
// events and animations are maps, so the data holds them sorted by name and a name cannot occur
// twice.
struct SkeletonForm {
    std::vector<BoneForm> bones;
    std::vector<SlotForm> slots;
    std::map<std::string, std::map<std::string, std::string>> skins;  // skin: slot -> attachment
    std::vector<PartForm> parts;
    std::map<std::string, EventForm> events;
    std::map<std::string, AnimationForm> animations;

    template <class V>
    void Fields(V& v) {
        v("bones", bones);
        v("slots", slots);
        v("skins", skins);
        v("parts", parts);
        v("events", events);
        v("animations", animations);
    }
};

// Pushes a path segment for the life of the scope.
struct At {
    // The destructor pops on every way out, including continue and early return, so the path in
    // later errors stays right. Objects of this type must end in the reverse order of their
    // creation, which scopes ensure.
    ReadContext& ctx;
    At(ReadContext& c, std::string_view field) : ctx(c) { ctx.Push(field); }
    At(ReadContext& c, std::size_t index) : ctx(c) { ctx.PushIndex(index); }
    ~At() { ctx.Pop(); }
};

// Records the error and returns; callers carry on, so one run can report several mistakes in a
// file.
void ErrorAt(ReadContext& ctx, std::string_view field, std::string_view message) {
    At at(ctx, field);
    ctx.Error(message);
}

// The data layer reads "NaN" and "Infinity" as numbers; a skeleton has no use for them.
void Finite(ReadContext& ctx, std::string_view field, std::initializer_list<float> values) {
    for (float v : values) {
        // Stops at the first bad value: a position with two of them gives one error.
        if (!std::isfinite(v)) return ErrorAt(ctx, field, "expected a finite number");
    }
}

// A required, non-empty name; empty when it is not there.
std::string NameOf(ReadContext& ctx, const std::optional<std::string>& name) {
    if (!name) {
        ErrorAt(ctx, "name", "missing");
        return {};
    }
    if (name->empty()) ErrorAt(ctx, "name", "must not be empty");
    return *name;
}

// A rotation travels in x with y at 0, so one key type serves all three properties; ApplyAnimation
// reads only x for it.
Vector2 ValueOf(float v) { return {v, 0.0f}; }
Vector2 ValueOf(Vector2 v) { return v; }

}  // namespace

// Needs at least one key, which ReadTimeline guarantees by dropping empty lists. Before the first
// key and after the last, the nearest key's value holds.
Vector2 BoneTimeline::ValueAt(float time) const {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The last key at or before the time; keys of equal time jump to the later.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    // The two returns above leave a time strictly between the first and last key, so next is
    // neither begin nor end and both neighbours exist.
    const BoneKey& key = *(next - 1);
    // A stepped key holds its value until the next key's time, then jumps.
    if (key.stepped) return key.value;
    // The divisor is above zero, since key.time <= time < next->time. With keys 0 at 0 s and 30 at
    // 0.5 s, time 0.25 gives t = 0.5 and the value 15. Rotations blend as plain numbers, not the
    // shorter way round: halfway from 350 to 10 is 180.
    const float t = (time - key.time) / (next->time - key.time);
    return key.value + (next->value - key.value) * t;
}

// Turns the read form into the data, checking what the form cannot.
class SkeletonDataParser {
public:
    // Reads in two stages: JSON into the form, then the form into the data. On failure it returns
    // null and fills `error` with one line for each problem; on success `error` is empty.
    static std::shared_ptr<const SkeletonData> Run(std::string_view json, std::string name, const std::string& source,
                                                   std::string& error) {
        error.clear();
        ReadContext ctx(source);
        SkeletonForm form;
        // Good files are read in one pass without a tree; the rest the usual
        // way, which gives their errors.
        if (!ReadFormQuickly(json, form)) {
            // Starts again from an empty form, so nothing the quick pass already filled in mixes
            // with the second read.
            form = SkeletonForm{};
            nlohmann::json root;
            std::string parseError;
            if (!ParseJson(json, root, parseError)) {
                error = "Data error in '" + source + "': " + parseError;
                return nullptr;
            }
            ReadFields(root, form, ctx);
        }
        auto data = std::make_shared<SkeletonData>();
        data->name_ = std::move(name);
        // Skipped when reading the form failed, because half-read fields would bring up further
        // errors that only follow from the first.
        if (ctx.ok()) SkeletonDataParser(*data, ctx).Build(form);
        // Newlines separate the errors; Load splits the text at them again.
        for (const auto& e : ctx.errors()) error += (error.empty() ? "" : "\n") + e;
        // Build adds to ctx's errors too, so data with any error is dropped here and does not
        // reach a caller.
        return ctx.ok() ? data : nullptr;
    }

private:
    SkeletonDataParser(SkeletonData& out, ReadContext& ctx) : out_(out), ctx_(ctx) {}

    // The order matters, as each step looks up names the earlier ones stored: slots need bones,
    // skins and parts need slots, and animations need both events and bones.
    void Build(const SkeletonForm& form) {
        {
            At at(ctx_, "bones");
            for (std::size_t i = 0; i < form.bones.size(); ++i) ReadBone(form.bones[i], i);
        }
        {
            At at(ctx_, "slots");
            for (std::size_t i = 0; i < form.slots.size(); ++i) ReadSlot(form.slots[i], i);
        }
        ReadSkins(form.skins);
        {
            At at(ctx_, "parts");
            for (std::size_t i = 0; i < form.parts.size(); ++i) ReadPart(form.parts[i], i);
        }
        ReadEvents(form.events);
        ReadAnimations(form.animations);
    }

    void ReadBone(const BoneForm& f, std::size_t index) {
        At at(ctx_, index);
        BoneData bone;
        bone.name = NameOf(ctx_, f.name);
        // The bone is not in the list yet, so this finds only earlier ones. The same holds for the
        // parent lookup below, which keeps a bone from being its own parent.
        if (!bone.name.empty() && FindByName(out_.bones_, bone.name)) {
            ctx_.Error("a second bone named '" + bone.name + "'");
        }
        bone.index = static_cast<int>(index);
        if (!f.parent.empty()) {
            // Only earlier bones can be parents, so there are no cycles.
            if (const BoneData* parent = FindByName(out_.bones_, f.parent)) {
                bone.parent = parent->index;
            } else {
                ErrorAt(ctx_, "parent", "no earlier bone named '" + f.parent + "'");
            }
        }
        bone.position = f.position;
        bone.rotation = f.rotation;
        bone.scale = f.scale;
        Finite(ctx_, "position", {f.position.x, f.position.y});
        Finite(ctx_, "rotation", {f.rotation});
        Finite(ctx_, "scale", {f.scale.x, f.scale.y});
        // Added even when it has errors, so that later indices still match places in the file and
        // references to this bone do not raise errors of their own.
        out_.bones_.push_back(std::move(bone));
    }

    void ReadSlot(const SlotForm& f, std::size_t index) {
        At at(ctx_, index);
        SlotData slot;
        slot.name = NameOf(ctx_, f.name);
        if (!slot.name.empty() && FindByName(out_.slots_, slot.name)) {
            ctx_.Error("a second slot named '" + slot.name + "'");
        }
        slot.index = static_cast<int>(index);
        if (!f.bone) {
            ErrorAt(ctx_, "bone", "missing");
        } else if (const BoneData* bone = FindByName(out_.bones_, *f.bone)) {
            // Kept as an index, which stays right however the lists are stored.
            slot.bone = bone->index;
        } else {
            ErrorAt(ctx_, "bone", "no bone named '" + *f.bone + "'");
        }
        slot.attachment = f.attachment;
        out_.slots_.push_back(std::move(slot));
    }

    // No check for duplicate names is needed, since the map's keys are unique. Attachments are
    // stored by slot index, the form AttachmentFor searches.
    void ReadSkins(const std::map<std::string, std::map<std::string, std::string>>& skins) {
        At at(ctx_, "skins");
        for (const auto& [name, attachments] : skins) {
            At skinAt(ctx_, name);
            Skin skin;
            skin.name = name;
            for (const auto& [slotName, attachment] : attachments) {
                if (const SlotData* slot = FindByName(out_.slots_, slotName)) {
                    // An empty attachment is stored too: it overrides the slot's setup attachment
                    // with nothing.
                    skin.attachments.emplace_back(slot->index, attachment);
                } else {
                    ErrorAt(ctx_, slotName, "no slot of that name");
                }
            }
            out_.skins_.push_back(std::move(skin));
        }
    }

    void ReadPart(const PartForm& f, std::size_t index) {
        At at(ctx_, index);
        PartData part;
        part.name = NameOf(ctx_, f.name);
        if (!part.name.empty() && FindByName(out_.parts_, part.name)) {
            ctx_.Error("a second part named '" + part.name + "'");
        }
        // Stays on the path until the function returns, so an error for the second entry reads as
        // item 1 of this part's slots.
        At slotsAt(ctx_, "slots");
        for (std::size_t i = 0; i < f.slots.size(); ++i) {
            if (const SlotData* slot = FindByName(out_.slots_, f.slots[i])) {
                part.slots.push_back(slot->index);
            } else {
                At item(ctx_, i);
                ctx_.Error("no slot named '" + f.slots[i] + "'");
            }
        }
        out_.parts_.push_back(std::move(part));
    }

    void ReadEvents(const std::map<std::string, EventForm>& events) {
        At at(ctx_, "events");
        // Keys point at the events: the list never moves once filled.
        out_.events_.reserve(events.size());
        for (const auto& [name, f] : events) {
            At eventAt(ctx_, name);
            if (name.empty()) ctx_.Error("an event needs a name");
            Finite(ctx_, "float", {f.floatValue});
            EventData data;
            data.name_ = name;
            data.int_ = f.intValue;
            data.float_ = f.floatValue;
            data.string_ = f.stringValue;
            out_.events_.push_back(std::move(data));
        }
    }

    void ReadAnimations(const std::map<std::string, AnimationForm>& animations) {
        At at(ctx_, "animations");
        out_.animations_.reserve(animations.size());
        for (const auto& [name, f] : animations) {
            At animationAt(ctx_, name);
            if (name.empty()) ctx_.Error("an animation needs a name");
            Animation anim;
            anim.name_ = name;
            if (!f.duration) {
                ErrorAt(ctx_, "duration", "missing");
            } else {
                anim.duration_ = *f.duration;
                Finite(ctx_, "duration", {anim.duration_});
                // Zero is allowed; all keys of such an animation must then be at time 0. NaN
                // passes this comparison and is caught by the Finite call above it.
                if (anim.duration_ < 0.0f) ErrorAt(ctx_, "duration", "must not be negative");
            }
            {
                At keysAt(ctx_, "events");
                for (std::size_t i = 0; i < f.events.size(); ++i) {
                    At keyAt(ctx_, i);
                    // A key that names no known event gives nothing back and is left out; its
                    // error is already recorded.
                    if (auto key = ReadKey(f.events[i], anim.duration_)) anim.events_.push_back(*key);
                }
            }
            // Event keys may stand in any order in the file, unlike bone keys. The stable sort
            // keeps those of equal time in file order.
            std::stable_sort(anim.events_.begin(), anim.events_.end(),
                             [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time_ < y.time_; });
            ReadBoneTimelines(f.bones, anim);
            out_.animations_.push_back(std::move(anim));
        }
    }

    void ReadBoneTimelines(const std::map<std::string, BoneTimelinesForm>& bones, Animation& anim) {
        At at(ctx_, "bones");
        for (const auto& [name, f] : bones) {
            At boneAt(ctx_, name);
            const BoneData* found = FindByName(out_.bones_, name);
            if (!found) {
                ctx_.Error("no bone named '" + name + "'");
                continue;
            }
            // The lookup gives a const bone, but ReadTimeline has to mark which properties are
            // animated, so the bone is fetched again by index.
            BoneData& bone = out_.bones_[static_cast<std::size_t>(found->index)];
            ReadTimeline(f.rotation, "rotation", BoneProperty::Rotation, bone, anim);
            ReadTimeline(f.position, "position", BoneProperty::Position, bone, anim);
            ReadTimeline(f.scale, "scale", BoneProperty::Scale, bone, anim);
        }
    }

    template <class T>
    void ReadTimeline(const std::vector<BoneKeyForm<T>>& keys, std::string_view field, BoneProperty property,
                      BoneData& bone, Animation& anim) {
        // Keeps timelines without keys out of the data, which ValueAt relies on, and leaves the
        // property unmarked.
        if (keys.empty()) return;
        At at(ctx_, field);
        BoneTimeline timeline;
        timeline.bone = bone.index;
        timeline.property = property;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            At keyAt(ctx_, i);
            const BoneKeyForm<T>& k = keys[i];
            BoneKey key;
            key.stepped = k.stepped;
            if (!k.time) {
                ErrorAt(ctx_, "time", "missing");
            } else {
                key.time = *k.time;
                // Written as a negated range so that NaN, for which every comparison is false, is
                // rejected as well.
                if (!(key.time >= 0.0f && key.time <= anim.duration_)) {
                    // Only a step back in time is an error. Two keys at the same time are allowed
                    // and make the value jump there.
                    ErrorAt(ctx_, "time", "must lie within the animation's duration");
                } else if (!timeline.keys.empty() && key.time < timeline.keys.back().time) {
                    ErrorAt(ctx_, "time", "keys must come in time order");
                }
            }
            if (!k.value) {
                ErrorAt(ctx_, "value", "missing");
            } else {
                key.value = ValueOf(*k.value);
                Finite(ctx_, "value", {key.value.x, key.value.y});
            }
            timeline.keys.push_back(key);
        }
        // One bit for each property, gathered over all animations: an enumerator of value 2 sets
        // bit value 4. SetAnimatedBonesToSetupPose resets just the marked properties, so an
        // unmarked one keeps what code set.
        bone.animatedProperties |= static_cast<std::uint8_t>(1u << static_cast<int>(property));
        anim.boneTimelines_.push_back(std::move(timeline));
    }

    // Resolves one event key. The result carries its final values, so whoever handles the event
    // need not look at the event's defaults.
    std::optional<SkeletonEvent> ReadKey(const KeyForm& f, float duration) {
        const std::string name = NameOf(ctx_, f.name);
        const EventData* data = nullptr;
        for (const auto& e : out_.events_) {
            if (e.name_ == name) data = &e;
        }
        if (!data) {
            // An empty or missing name was already reported by NameOf; a second error would say
            // nothing new.
            if (!name.empty()) ErrorAt(ctx_, "name", "no event named '" + name + "'");
            return std::nullopt;
        }
        SkeletonEvent key;
        // Points into out_.events_, which was filled before any animation was read and does not
        // grow afterwards.
        key.data_ = data;
        if (!f.time) {
            ErrorAt(ctx_, "time", "missing");
        } else {
            key.time_ = *f.time;
            if (!(key.time_ >= 0.0f && key.time_ <= duration)) {
                ErrorAt(ctx_, "time", "must lie within the animation's duration");
            }
        }
        // The key's own value wins: an event with int 1 and a key with int 2 gives 2.
        key.int_ = f.intValue.value_or(data->int_);
        key.float_ = f.floatValue.value_or(data->float_);
        Finite(ctx_, "float", {key.float_});
        key.string_ = f.stringValue.value_or(data->string_);
        return key;
    }

    SkeletonData& out_;
    ReadContext& ctx_;
};

namespace {

// The mutex guards byName. The transparent std::less<> lets Load search with a string_view without
// building a string.
struct Cache {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> byName;
};
Cache& cache() {
    // Built on first use, so it is ready even if another file's static initialisation asks for it.
    static Cache c;
    return c;
}
StaticReset reset_{"SkeletonData", [] { SkeletonData::ClearCache(); }};

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::Parse(std::string_view json, const std::string& source,
                                                        std::string& error) {
    // Goes past the cache; the source serves both as the skeleton's name and as the file named in
    // errors.
    return SkeletonDataParser::Run(json, source, source, error);
}

// Returns the shared data for a name, reading the file the first time. Failures are not cached, so
// the next call tries the file, and logs, again.
std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
    auto& c = cache();
    {
        // Held only for the lookup; reading and parsing run unlocked, so a slow file does not
        // block loads of other skeletons.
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
        // One log line per error, as every data file reports them.
        for (std::size_t begin = 0; begin <= error.size();) {
            std::size_t end = std::min(error.find('\n', begin), error.size());
            Debug::LogError(error.substr(begin, end - begin));
            begin = end + 1;
        }
        return nullptr;
    }
    std::lock_guard lock(c.mutex);
    // If another thread stored the same name meanwhile, emplace keeps that one and this copy is
    // dropped, so both callers share one object.
    auto [it, inserted] = c.byName.emplace(std::string(name), parsed);
    return it->second;
}

// Skeletons in use keep their data through their own shared pointers; only later loads read the
// files anew.
void SkeletonData::ClearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.byName.clear();
}

// Has its own loop because FindByName reads a `name` member, while an animation offers it through
// a function. The pointer is good as long as this data lives.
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

// Null for an unknown name; the first match counts.
const Skin* SkeletonData::FindSkin(std::string_view name) const { return FindByName(skins_, name); }
const BoneData* SkeletonData::FindBone(std::string_view name) const { return FindByName(bones_, name); }
const SlotData* SkeletonData::FindSlot(std::string_view name) const { return FindByName(slots_, name); }

}  // namespace engine
