#include "progression/ProposalManager.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(ProposalManager);
