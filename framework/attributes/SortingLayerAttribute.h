#pragma once
#include <string>
#include <utility>

#include "framework/attributes/PropertyValueAttribute.h"

// A sorting-layer field, edited through the named property setter.
class SortingLayerAttribute : public PropertyValueAttribute {
public:
    explicit SortingLayerAttribute(std::string propertySetter) : PropertyValueAttribute(std::move(propertySetter)) {}
};
