/*
 * Ties a model type to its stored form: the concept limits which types a data source may hold, and
 * the helpers derive an identifier and a file name and turn deserialized data back into a typed
 * model.
 */
#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "host/Serialization/SerializableType.h"
#include "host/Storage/DataModel.h"
#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Modules::Trellis::Storage {

// T must be a complete type where this is checked, because the base-class test needs its
// definition.
template <class T>
concept DataModelType = std::is_base_of_v<DataModel, T> && std::is_default_constructible_v<T>;

class DataSourceUtilities {
public:
    // The simple name of T, without namespaces.
    template <class T>
    static std::string GetIdentifierFromType() {
        return engine::SimpleTypeName<T>();
    }
    // Appends the extension and nothing else, so "Progress" gives the relative path
    // "Progress.dat".
    static std::string GetPathFromIdentifier(const std::string& identifier) { return identifier + ".dat"; }

    // None stays none; a T is returned; anything else fails with
    // InvalidCastException.
    template <class T>
    static std::shared_ptr<T> ConvertToDataModel(const Serialization::SerializedObject& data) {
        if (!data) return nullptr;
        if (auto model = data.As<T>()) return model;
        throw engine::InvalidCastException("The type if data '" + data.Type()->FullName() +
                                           "' doesn't match expected type of data model '" +
                                           Serialization::RuntimeTypeName(typeid(T)) + "'");
    }
};

}  // namespace Modules::Trellis::Storage
