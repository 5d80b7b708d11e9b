/*
 * Holds the panel's scene references together with the handlers that use them. Fields hands each
 * reference to a visitor under a text key, Awake uses the event system template and OnEnable the
 * buttons. The last three methods are result callbacks, passed on by the interstitial, reward and
 * payment clicks.
 */
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/resources/TemplateRef.h"
#include "platform/ui/Button.h"
#include "publisher/plugin/QuelbySDKPay.h"

// The publisher plug-in's sample panel: buttons that start the plug-in and
// try an interstitial, a rewarded video, a payment, the banner and a
// tracker event. The first activation binds the buttons.
class QYSDKDemo : public engine::Component {
public:
    static constexpr const char* PayItemId = "112";
    static constexpr int PayAmount = 1;

    engine::Ref<engine::UI::Button> NativeButton;
    engine::Ref<engine::UI::Button> BannerButton;
    engine::Ref<engine::UI::Button> RewardButton;
    engine::Ref<engine::UI::Button> PayButton;
    engine::Ref<engine::UI::Button> BannerShowButton;
    engine::Ref<engine::UI::Button> BannerHideButton;
    engine::Ref<engine::UI::Button> EventButton;
    engine::TemplateRef eventSystemTemplate;
    // True until the first OnEnable clears it. Fields does not visit it, so a visitor neither sees
    // nor changes it.
    bool FirstInit = true;

    // The keys are separate texts, so renaming a member leaves its key as it was. A new reference
    // needs its own line here to reach the visitor.
    template <class V>
    void Fields(V& v) {
        v("NativeButton", NativeButton);
        v("BannerButton", BannerButton);
        v("RewardButton", RewardButton);
        v("PayButton", PayButton);
        v("BannerShowButton", BannerShowButton);
        v("BannerHideButton", BannerHideButton);
        v("EventButton", EventButton);
        v("eventSystemTemplate", eventSystemTemplate);
    }

    void Awake() override;
    void OnEnable() override;

    void NaitvClick();
    void BannerClick();
    void RewardClick();
    void PayClick();
    void BannerShowButtonClick();
    void BannerHideButtonClick();
    void EventButtonClick();

    void InterstitialCloseCallBack(bool value, const std::string& adid);
    void AdFinsh(bool value, const std::string& msg);
    void PayFinshResult(QYADPayEnum value, const std::string& msg);
};
