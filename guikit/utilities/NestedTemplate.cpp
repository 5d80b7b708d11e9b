/*
 * Gives a nested template a fresh GUID string on request, replacing the previous one.
 */
#include "guikit/utilities/NestedTemplate.h"

#include "platform/core/Guid.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(NestedTemplate);

void NestedTemplate::GenerateNewGUID() { templateGuid = engine::Guid::NewGuid().ToString(); }
