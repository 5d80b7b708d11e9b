#include "flight/Ground.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(Ground);

void Ground::UpdateGround(engine::Vector2) {}
