#pragma once
#include "monetization/AdModule.h"
#include "platform/serialization/Attribute.h"

namespace Modules::Advertising {

// Tags a settings field with the ad kinds (as flags) it configures; only the
// settings editor reads it.
class ModuleAttribute : public engine::PropertyAttribute {
public:
    explicit ModuleAttribute(::AdModule adModuleType) : AdModuleType(adModuleType) {}

    ::AdModule AdModuleType;
};

}  // namespace Modules::Advertising
