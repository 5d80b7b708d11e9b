#pragma once
#include "platform/serialization/Attribute.h"

// A plain marker (not a drawing hint); it carries no data.
class OverrideAttribute : public engine::Attribute {};
