#include "screens/LoadingScreen.h"

#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(LoadingScreen);

void LoadingScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    const engine::Ref<LoadingScreen> self(this);
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    if (self) GUIManager::InputDisable(this);
}

void LoadingScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIManager::InputEnable(this);
    GUIScreen::Hide(onFinished, isImmediately, delay, callInvokes);
}
