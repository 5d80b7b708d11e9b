#pragma once
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RawImage.h"

// The start-up splash: a full-screen picture over a black back plate with an
// age-rating button, made of engine UI elements. The screen manager shows it
// at its creation and hides it three seconds of real time after the game has
// loaded; the hide fades all three out together. The GUI beneath is locked
// from the show until the fade has ended.
//
// The age button opens the information panel pnl_FCM; the first engine UI
// button inside the panel closes it. Engine UI buttons work apart from the
// GUI's input switch, so the panel closes while the GUI is locked.
class LoaderScreen : public engine::Component {
public:
    // The picture's size is worked out for this texture size, whatever the
    // picture is, so the splash lines up with the platform's own.
    static constexpr engine::Vector2 SplashTextureSize{2688.0f, 1242.0f};
    // Fills the screen.
    static constexpr int SplashType = 2;

    // Raised once the fade-out has finished.
    engine::Event<> OnLoaderHide;

    engine::Ref<engine::UI::RawImage> loaderImage;
    engine::Ref<engine::UI::RawImage> backImage;
    float fadeDuration = 0.0f;
    engine::AnimationCurve fadeCurve;
    engine::Ref<engine::UI::LayoutElement> loaderLayoutElement;
    engine::Ref<engine::UI::LayoutElement> backLayoutElement;
    engine::Ref<engine::GameObject> pnl_FCM;
    engine::Ref<engine::UI::Button> btn_age;

    template <class V>
    void Fields(V& v) {
        v("loaderImage", loaderImage);
        v("backImage", backImage);
        v("fadeDuration", fadeDuration);
        v("fadeCurve", fadeCurve);
        v("loaderLayoutElement", loaderLayoutElement);
        v("backLayoutElement", backLayoutElement);
        v("pnl_FCM", pnl_FCM);
        v("btn_age", btn_age);
    }

    void Awake() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    // From Show to the end of the fade-out.
    bool IsShowing() const { return isShowing; }
    void OnComplete();
    // Opens the information panel, holds the pending fade back and locks
    // the GUI in the splash's name.
    void DebugInfo();
    // Closes the panel and fades the splash three seconds later; the GUI
    // stays locked until the fade has ended.
    void ClosePnl();

private:
    engine::Tweener Fade(engine::UI::RawImage* image);
    void KillFades();

    engine::Ref<engine::UI::Button> closeButton;
    // From Show to the end of the fade the GUI is locked in the splash's name.
    bool isShowing = false;
    // The wait started when the panel was closed; opening it again stops it.
    engine::Coroutine panelWait;
    engine::Tweener backFade;
    engine::Tweener loaderFade;
    engine::Tweener ageFade;
};
