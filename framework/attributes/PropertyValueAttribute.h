#pragma once
#include <string>
#include <utility>

#include "platform/serialization/Attribute.h"

// A field whose edits go through the named property setter.
class PropertyValueAttribute : public engine::PropertyAttribute {
public:
    explicit PropertyValueAttribute(std::string propertySetter) : propertyName(std::move(propertySetter)) {}

    const std::string& PropertyName() const { return propertyName; }

protected:
    std::string propertyName;
};
