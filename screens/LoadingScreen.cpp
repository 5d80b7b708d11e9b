#include "screens/LoadingScreen.h"

#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(LoadingScreen);

void LoadingScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    const engine::Ref<LoadingScreen> self(this);
    const Callback callback = onFinished;
    isHiding = false;
    GUIScreen::Show(
        [self, callback](GUIControl* control) {
            // The base lets go in the screen's name when its show ends, which
            // would open the GUI while the store still works: take it again.
            if (self && !self->isHiding) GUIManager::InputDisable(self.get());
            if (callback) callback(control);
        },
        isImmediately, delay, callInvokes);
    if (self && !isHiding) GUIManager::InputDisable(this);
}

void LoadingScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    isHiding = true;
    GUIManager::InputEnable(this);
    GUIScreen::Hide(onFinished, isImmediately, delay, callInvokes);
}
