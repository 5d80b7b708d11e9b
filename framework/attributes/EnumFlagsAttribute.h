#pragma once
#include "platform/serialization/Attribute.h"

// A marker for the settings editor; it carries no data.
class EnumFlagsAttribute : public engine::PropertyAttribute {};
