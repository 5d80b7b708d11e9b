#pragma once
#include "platform/data/Attribute.h"

// A plain marker (not a drawing hint); it carries no data.
class OverrideAttribute : public engine::Attribute {};
