#include "progression/TutorialManager.h"

#include "platform/resources/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(TutorialManager);

// The tutorials' progress, popups and hints come with their own manager.
bool TutorialManager::IsRumblehornAbilityTutorialFinished() const { return false; }
void TutorialManager::ShowAnimationPopupByType(TutorialType type) {
    if (type != TutorialType::None) currentTutorialType = type;
}
bool TutorialManager::IsTutorialAniamtionAvailable(TutorialType) const { return false; }
void TutorialManager::StartRumblehornAbilityMiniHelp() {}
void TutorialManager::StopRumblehornAbilityMiniHelp(bool) {}
