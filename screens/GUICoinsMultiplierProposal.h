#pragma once
#include "screens/GUIProposal.h"

// The coins multiplier offer: a view only, its button opens nothing.
class GUICoinsMultiplierProposal : public GUIProposal {};
