#pragma once
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/TypeName.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::Analytics {

// The class of an analytics back end, as typed events and the stored cache
// name it. The table is closed: a stored name turns back into a type only
// when that class registered itself (Of<T>() or the macro below), never by
// loading anything.
class AnalyticsServiceType {
public:
    const std::string& Name() const { return name_; }
    std::type_index Index() const { return index_; }

    template <class T>
    static const AnalyticsServiceType& Of() {
        static const AnalyticsServiceType& type = Register(engine::QualifiedTypeName<T>(), typeid(T));
        return type;
    }
    // Null when no class registered under the name or type.
    static const AnalyticsServiceType* Find(std::string_view name);
    static const AnalyticsServiceType* Find(std::type_index index);

private:
    AnalyticsServiceType(std::string name, std::type_index index) : name_(std::move(name)), index_(index) {}
    static const AnalyticsServiceType& Register(std::string name, std::type_index index);

    std::string name_;
    std::type_index index_;
};

}  // namespace Modules::Analytics

// In a back end's .cpp, so its stored events can be read back at start:
//   ANALYTICS_REGISTER_SERVICE_TYPE(MyAnalyticsService);
#define ANALYTICS_REGISTER_SERVICE_TYPE(Type)                                                         \
    [[maybe_unused]] static const ::Modules::Analytics::AnalyticsServiceType& ENGINE_REGISTER_CONCAT( \
        analytics_registered_type_, __LINE__) = ::Modules::Analytics::AnalyticsServiceType::Of<Type>()
