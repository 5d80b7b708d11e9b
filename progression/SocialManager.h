#pragma once
#include <string>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Event.h"
#include "screens/GUIPopupType.h"

// Pays gems for a visit to the game's social page: leaving for the page and
// coming back counts as done.
class SocialManager : public SingletonBehaviour<SocialManager> {
public:
    // Empty opens nothing and pays nothing.
    std::string socialUrlLink;

    template <class V>
    void Fields(V& v) {
        v("socialUrlLink", socialUrlLink);
    }

    static engine::Event<>& OnRewardReceived();

    const std::string& SocialUrlLink() const { return socialUrlLink; }
    GUIPopupType CurrentRewardPopupType() const { return currentRewardPopupType; }

    void GetSocialRewardFromPopupType(GUIPopupType popupType);

    void OnApplicationFocus(bool focused) override;

private:
    GUIPopupType currentRewardPopupType = GUIPopupType::None;
};
