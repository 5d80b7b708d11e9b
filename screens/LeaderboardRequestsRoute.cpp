// The leaderboard client drops the answers still awaited once the results'
// leaderboard screen has finished hiding. It is a service below the screens,
// so the screens tell it: every engine gets this forwarder, subscribed before
// any screen hides.
#include "online/HTTPRequestsManager.h"
#include "platform/core/Engine.h"
#include "screens/GUIScreen.h"

namespace {

void GUIScreen_OnHide(GUIScreen* screen) {
    if (screen && screen->ScreenType() == GUIScreenType::LeaderBoard)
        HTTPRequestsManager::OnLeaderboardScreenHidden().Invoke();
}

[[maybe_unused]] const bool installed_ = [] {
    engine::Engine::AddCreationHook([](engine::Engine&) {
        // Once, should an engine start without the static state reset.
        if (!GUIScreen::OnHide().Contains(&GUIScreen_OnHide)) GUIScreen::OnHide().Add(&GUIScreen_OnHide);
    });
    return true;
}();

}  // namespace
