/*
 * Converts a value to and from JSON text through a registry that maps type names to read and write
 * functions. The built-in types are registered during static initialisation. Saving writes through
 * valueType_, which loading sets by looking up the stored type name. Registry entries are not
 * removed, so pointers to them can be kept after the lock is released.
 */
#include "framework/serialization/JSONSerializedValue.h"

#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "framework/CustomDebug.h"

namespace Serialization {
namespace {

// Code, not state: registrations of compiled-in types, never reset.
struct Registry {
    std::mutex mutex;
    // A deque does not move its elements on push_back; byName and the callers of Add and FindType
    // hold pointers to them, which a growing vector would break.
    std::deque<JSONSerializedValue::ValueType> entries;
    std::map<std::string, const JSONSerializedValue::ValueType*, std::less<>> byName;
};
// Built on first call, so static initialisers that register types find it ready whatever order
// they run in.
Registry& registry() {
    static Registry r;
    return r;
}

const bool builtIns_ = [] {
    JSONSerializedValue::RegisterType<bool>();
    JSONSerializedValue::RegisterType<int>();
    JSONSerializedValue::RegisterType<float>();
    JSONSerializedValue::RegisterType<double>();
    JSONSerializedValue::RegisterType<std::string>();
    JSONSerializedValue::RegisterType<std::vector<int>>();
    JSONSerializedValue::RegisterType<std::vector<float>>();
    JSONSerializedValue::RegisterType<std::vector<std::string>>();
    JSONSerializedValue::RegisterType<engine::Vector2>();
    JSONSerializedValue::RegisterType<engine::Vector3>();
    JSONSerializedValue::RegisterType<engine::Color>();
    return true;
}();

}  // namespace

const JSONSerializedValue::ValueType& JSONSerializedValue::Add(ValueType entry) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // The first registration of a name wins: adding the same name again returns the existing entry
    // and drops the new one.
    if (auto it = r.byName.find(entry.name); it != r.byName.end()) return *it->second;
    r.entries.push_back(std::move(entry));
    // Reads the name from the stored entry, as the parameter has just been moved from.
    r.byName.emplace(r.entries.back().name, &r.entries.back());
    return r.entries.back();
}

const JSONSerializedValue::ValueType* JSONSerializedValue::FindType(std::string_view name) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

void JSONSerializedValue::OnBeforeSerialize() {
    // Without a value or a known type the old json is left as it is, so text that could not be
    // read is kept through a save.
    if (_value.has_value() && valueType_) json = valueType_->write(_value);
}

void JSONSerializedValue::OnAfterDeserialize() {
    // Empty text is not an error; the value and its type stay as they were.
    if (json.empty()) return;
    if (type.empty()) {
        // With no type name the text is parsed into a generic value, and the null valueType_ makes
        // a later save keep the original text.
        valueType_ = nullptr;
        _value = PebbleJSON::JsonConvert::DeserializeObject(json);
        return;
    }
    const ValueType* found = FindType(type);
    if (!found) {
        CustomDebug::LogError("JSONSerializedValue: no known type named '" + type + "'");
        valueType_ = nullptr;
        // Clears the value so that none from an earlier load remains; json and type are kept.
        _value.reset();
        return;
    }
    valueType_ = found;
    _value = found->read(json);
}

}  // namespace Serialization
