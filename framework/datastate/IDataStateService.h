#pragma once
#include <any>
#include <string>
#include <string_view>

#include "framework/datastate/DataState.h"
#include "host/TypeInfo.h"

namespace Modules::General {

// Typed values under dotted paths, mirrored to the stored settings on
// request. The typed members forward to the type-erased virtual ones.
class IDataStateService {
public:
    virtual ~IDataStateService() = default;

    // The tree's value; else the stored setting's (or the default), which
    // then enters the tree.
    template <class T>
    T Get(std::string_view path, T defaultValue = T{}) {
        return std::any_cast<T>(GetValue(path, std::any(std::move(defaultValue)), DataValueType::Of<T>()));
    }
    template <class T>
    bool TryGet(std::string_view path, T& value) {
        std::any found;
        const bool ok = TryGetValue(path, DataValueType::Of<T>(), found);
        value = std::any_cast<T>(std::move(found));
        return ok;
    }
    template <class T>
    void Set(std::string_view path, T value, bool writeToPrefs = true) {
        SetValue(path, std::any(std::move(value)), DataValueType::Of<T>(), writeToPrefs);
    }
    // Text literals are stored as std::string.
    void Set(std::string_view path, const char* value, bool writeToPrefs = true) {
        Set<std::string>(path, std::string(value ? value : ""), writeToPrefs);
    }
    virtual void Remove(std::string_view path) = 0;
    virtual void AddListener(std::string_view valueName, DataState::Callback callback) = 0;
    virtual void RemoveListener(std::string_view valueName) = 0;

protected:
    virtual std::any GetValue(std::string_view path, std::any defaultValue, const DataValueType& type) = 0;
    virtual bool TryGetValue(std::string_view path, const DataValueType& type, std::any& value) = 0;
    virtual void SetValue(std::string_view path, std::any value, const DataValueType& type, bool writeToPrefs) = 0;
};

inline auto DescribeType(Trellis::TypeTag<IDataStateService>) {
    return Trellis::TypeSpec<IDataStateService>("Modules.General", "IDataStateService");
}

}  // namespace Modules::General
