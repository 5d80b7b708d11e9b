#pragma once
#include "flight/FatalityTwerk.h"

// A group of ninja penguins: the dance fatality with ninja dancers.
class FatalityNinja : public FatalityTwerk {};
