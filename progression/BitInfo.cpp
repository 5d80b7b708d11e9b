/*
 * Registers the bat component and looks up a booster's display name by its localisation key.
 */
#include "progression/BitInfo.h"

#include "guikit/LocalisationManager.h"
#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(BitInfo);

std::string BitInfo::GUIBitBoosterInfo::BoosterName() const {
    return LocalisationManager::Instance()->GetTextByKey(boosterName);
}
