#include "screens/ProgressBarColor.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ProgressBarColor);
