#pragma once
#include <string>
#include <typeindex>
#include <utility>

#include "platform/serialization/Attribute.h"

// An array drawn with one entry per member of an enum.
class EnumArrayAttribute : public engine::PropertyAttribute {
public:
    EnumArrayAttribute(std::string propertyName, std::type_index enumType)
        : PropertyName(std::move(propertyName)), EnumType(enumType) {}

    std::string PropertyName;
    std::type_index EnumType;
};
