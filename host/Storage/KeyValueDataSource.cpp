/*
 * Turns a model into text under one key and back, whatever the model type. Both directions ask the
 * serializer at run time which interface it has: a text serializer's output is stored as it is,
 * while a stream serializer's bytes pass through Base64 because the store holds only text.
 * Standard exceptions inside Load and Save are logged and come back as an empty object or false,
 * so callers must test the result.
 */
#include "host/Storage/KeyValueDataSource.h"

#include "host/Io/Base64/Base64Convert.h"
#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Storage::detail {
namespace {

using Serialization::IStreamSerializer;
using Serialization::IStringSerializer;
using Serialization::SerializedObject;

// Empty text counts as blank too, since the search then finds nothing and gives npos.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n\v\f") == std::string::npos; }

void LogWithDetails(const std::string& message, const std::exception& e) {
    engine::Debug::LogError(message);
    engine::Debug::LogException(e);
}

}  // namespace

KeyValueStore::KeyValueStore(const std::string& key_, std::shared_ptr<IKeyValueStorage> storage_,
                             std::shared_ptr<Serialization::ISerializer> serializer_)
    : key(key_), serializer(std::move(serializer_)), storage(std::move(storage_)) {
    // The checks read the members, because the initializer list has already moved the two pointers
    // out of the parameters.
    if (IsBlank(key)) throw engine::ArgumentNullException("key");
    if (!storage) throw engine::ArgumentNullException("storage");
    if (!serializer) throw engine::ArgumentNullException("serializer");
}

SerializedObject KeyValueStore::Load(const Serialization::SerializableType& type) {
    try {
        std::string text;
        // A missing key is no failure: the result is an empty object and nothing is logged.
        if (!storage->TryGetValue(key, text)) return {};
        // Text is tried first, so a serializer with both interfaces works as text. Save tests in
        // the same order; if the two differed, Load would misread what Save wrote.
        if (auto* textSerializer = dynamic_cast<IStringSerializer*>(serializer.get())) {
            return textSerializer->Deserialize(text, type);
        }
        if (auto* streamSerializer = dynamic_cast<IStreamSerializer*>(serializer.get())) {
            engine::MemoryStream stream(Io::Base64::FromBase64String(text), false);
            return streamSerializer->Deserialize(stream, type);
        }
        engine::Debug::LogError("Unsupported serializer type: " + Serialization::RuntimeTypeName(typeid(*serializer)));
        return {};
    } catch (const engine::ArgumentNullException& e) {
        LogWithDetails("Failed to get data. Key is null", e);
    } catch (const engine::KeyNotFoundException& e) {
        LogWithDetails("Failed to get data by key '" + key + "'", e);
    } catch (const std::exception& e) {
        LogWithDetails("Failed to deserialize object from data by key '" + key + "'. See below for details.", e);
    }
    return {};
}

bool KeyValueStore::Save(const SerializedObject& model) {
    try {
        std::string text;
        if (auto* textSerializer = dynamic_cast<IStringSerializer*>(serializer.get())) {
            text = textSerializer->Serialize(model);
        } else if (auto* streamSerializer = dynamic_cast<IStreamSerializer*>(serializer.get())) {
            engine::MemoryStream stream;
            streamSerializer->Serialize(stream, model);
            text = Io::Base64::ToBase64String(stream.ToString());
        } else {
            engine::Debug::LogError("Unsupported serializer type: '" +
                                    Serialization::RuntimeTypeName(typeid(*serializer)));
            return false;
        }
        // Reached only once serialization has succeeded, so a serializer that throws leaves the
        // previously stored text in place.
        storage->Set(key, text);
        storage->Save();
        return true;
    } catch (const engine::ArgumentNullException& e) {
        LogWithDetails("Failed to set data. Key is null.", e);
    } catch (const std::exception& e) {
        LogWithDetails("Failed to serialize object for key '" + key + "'. See below for details.", e);
    }
    return false;
}

}  // namespace Modules::Trellis::Storage::detail
