#pragma once
#include <typeindex>

#include "platform/core/Object.h"
#include "platform/serialization/Attribute.h"

// A link to a resource of the given type (any engine object by default).
class ResourceLinkAttribute : public engine::PropertyAttribute {
public:
    ResourceLinkAttribute() : resourceType(typeid(engine::Object)) {}
    explicit ResourceLinkAttribute(std::type_index type) : resourceType(type) {}

    std::type_index resourceType;
};
