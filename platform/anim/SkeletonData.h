#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Vector2.h"

namespace engine {

// What a bone timeline keys.
enum class BoneProperty : std::uint8_t { Rotation, Position, Scale };

struct BoneData {
    std::string name;
    int index = 0;
    int parent = -1;  // index of the parent bone, -1 for a root
    Vector2 position;
    float rotation = 0.0f;  // degrees
    Vector2 scale{1.0f, 1.0f};
    // Properties some animation of the skeleton keys; the others are left
    // to code.
    std::uint8_t animatedProperties = 0;

    bool IsAnimated(BoneProperty p) const { return (animatedProperties >> static_cast<int>(p)) & 1u; }
};

// One key of a bone timeline. A rotation key keeps its degrees in x.
struct BoneKey {
    float time = 0.0f;
    Vector2 value;
    bool stepped = false;  // holds its value until the next key
};

// The keys of one property of one bone over an animation, in time order.
// Values are relative to the setup pose: rotation and position are added to
// it, scale multiplies it.
struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotation;
    std::vector<BoneKey> keys;  // never empty

    // The first key's value before it, the last key's after it, and in
    // between a straight line to the next key unless the key is stepped.
    Vector2 ValueAt(float time) const;
};

// A drawable place on a bone; its attachment is what a skin puts there.
struct SlotData {
    std::string name;
    int index = 0;
    int bone = 0;
    std::string attachment;  // setup attachment, may be empty
};

// A named set of attachments that replace the slots' setup attachments.
struct Skin {
    std::string name;
    std::vector<std::pair<int, std::string>> attachments;  // slot index, attachment name

    // The skin's attachment for a slot, or null when it has none there.
    const std::string* AttachmentFor(int slot) const;
};

// A group of slots drawn by a renderer of its own, switchable on and off.
struct PartData {
    std::string name;
    std::vector<int> slots;
};

// A named event of the skeleton with its default values.
class EventData {
public:
    const std::string& name() const { return name_; }
    int intValue() const { return int_; }
    float floatValue() const { return float_; }
    const std::string& stringValue() const { return string_; }

private:
    friend class SkeletonDataParser;
    std::string name_;
    int int_ = 0;
    float float_ = 0.0f;
    std::string string_;
};

// One key of an animation's event timeline: the event and the values it
// carries at that time (the event's defaults unless the key overrides them).
class SkeletonEvent {
public:
    const EventData* data() const { return data_; }
    const std::string& name() const { return data_->name(); }
    float time() const { return time_; }
    int intValue() const { return int_; }
    float floatValue() const { return float_; }
    const std::string& stringValue() const { return string_; }

private:
    friend class SkeletonDataParser;
    const EventData* data_ = nullptr;
    float time_ = 0.0f;
    int int_ = 0;
    float float_ = 0.0f;
    std::string string_;
};

class Animation {
public:
    const std::string& name() const { return name_; }
    float duration() const { return duration_; }
    // Sorted by time; keys of equal time keep their order in the file.
    const std::vector<SkeletonEvent>& events() const { return events_; }
    const std::vector<BoneTimeline>& boneTimelines() const { return boneTimelines_; }

private:
    friend class SkeletonDataParser;
    std::string name_;
    float duration_ = 0.0f;
    std::vector<SkeletonEvent> events_;
    std::vector<BoneTimeline> boneTimelines_;
};

// Immutable skeleton data read from <data path>/skeletons/<name>.json (the
// format is described in SkeletonData.cpp). Loaded data is shared and cached
// by name, so the animation, event and skin objects found by name are the
// same objects for every user: compare them by address.
class SkeletonData {
public:
    // The cached data of that name, loading it on first use. On a missing or
    // bad file the error is logged (naming the file and the field) and null
    // is returned; a failed load is tried again on the next call.
    static std::shared_ptr<const SkeletonData> Load(std::string_view name);
    // Parses skeleton JSON; `source` names it in errors. Null and `error` set
    // when the data is bad. Nothing is logged or cached.
    static std::shared_ptr<const SkeletonData> Parse(std::string_view json, const std::string& source,
                                                     std::string& error);
    // Drops the cache (data still held by users stays alive).
    static void ClearCache();

    const std::string& name() const { return name_; }
    const Animation* FindAnimation(std::string_view name) const;
    const EventData* FindEvent(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const BoneData* FindBone(std::string_view name) const;
    const SlotData* FindSlot(std::string_view name) const;
    // The skin named "default", or null.
    const Skin* defaultSkin() const { return FindSkin("default"); }

    // Parents come before their children.
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<Skin>& skins() const { return skins_; }
    const std::vector<PartData>& parts() const { return parts_; }
    const std::vector<EventData>& events() const { return events_; }
    const std::vector<Animation>& animations() const { return animations_; }

private:
    friend class SkeletonDataParser;
    std::string name_;
    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<Skin> skins_;
    std::vector<PartData> parts_;
    std::vector<EventData> events_;
    std::vector<Animation> animations_;
};

}  // namespace engine
