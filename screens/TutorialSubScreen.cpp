#include "screens/TutorialSubScreen.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialSubScreen);
