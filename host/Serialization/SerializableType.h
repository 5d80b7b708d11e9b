#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Modules::Trellis::Serialization {

class JsonSerializer;
using Json = nlohmann::ordered_json;

// The name of a runtime type as the framework's messages print it:
// namespaces joined by dots ("Game.Progress").
std::string RuntimeTypeName(const std::type_info& type);

// What a serializer needs of a type it writes or reads: its name and how a
// value of it turns into JSON and back. One per type, made on first use.
class SerializableType {
public:
    using Writer = Json (*)(const void* value, const JsonSerializer& serializer);
    using Reader = std::shared_ptr<void> (*)(const Json& json, const JsonSerializer& serializer);

    template <class T>
    static const SerializableType& Of();

    const std::type_info& Info() const { return *info_; }
    std::string FullName() const { return RuntimeTypeName(*info_); }
    Json Write(const void* value, const JsonSerializer& serializer) const { return write_(value, serializer); }
    // A JSON null reads as none.
    std::shared_ptr<void> Read(const Json& json, const JsonSerializer& serializer) const {
        return read_(json, serializer);
    }

private:
    SerializableType(const std::type_info& info, Writer write, Reader read)
        : info_(&info), write_(write), read_(read) {}

    const std::type_info* info_;
    Writer write_;
    Reader read_;
};

// A value of some serializable type, or none: what the serializers take and
// give back.
class SerializedObject {
public:
    SerializedObject() = default;
    template <class T>
    static SerializedObject Of(std::shared_ptr<T> value) {
        SerializedObject o;
        if (value) {
            o.type_ = &SerializableType::Of<T>();
            o.value_ = std::move(value);
        }
        return o;
    }
    // A view of a value the caller keeps alive for the call.
    template <class T>
    static SerializedObject Ref(const T& value) {
        return Of(std::shared_ptr<T>(std::shared_ptr<T>(), const_cast<T*>(&value)));
    }
    static SerializedObject Make(const SerializableType& type, std::shared_ptr<void> value) {
        SerializedObject o;
        if (value) {
            o.type_ = &type;
            o.value_ = std::move(value);
        }
        return o;
    }

    explicit operator bool() const { return value_ != nullptr; }
    const SerializableType* Type() const { return type_; }
    const void* Get() const { return value_.get(); }
    // The value when it is exactly a T, otherwise null.
    template <class T>
    std::shared_ptr<T> As() const {
        if (!type_ || type_->Info() != typeid(T)) return nullptr;
        return std::static_pointer_cast<T>(value_);
    }

private:
    std::shared_ptr<void> value_;
    const SerializableType* type_ = nullptr;
};

}  // namespace Modules::Trellis::Serialization
