/*
 * Puts the splash up, fades it out and runs the information panel over it. Show locks GUI input
 * and sizes the images; Hide starts the alpha tweens and leads to OnComplete, which deactivates
 * the objects, releases the lock and raises OnLoaderHide. Show, DebugInfo and ClosePnl work on one
 * lock keyed by this component, so isShowing decides whether closing the panel may release it.
 */
#include "screens/LoaderScreen.h"

#include "framework/splash/SplashHelperUtility.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "screens/GUIManager.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(LoaderScreen);

namespace {

void SetAlpha(engine::UI::RawImage* image, float alpha) {
    engine::Color c = image->color;
    c.a = alpha;
    image->color = c;
}

void SetPreferredSize(engine::UI::LayoutElement* element, engine::Vector2 size) {
    if (!element) return;
    element->preferredWidth = size.x;
    element->preferredHeight = size.y;
}

}  // namespace

// [SECTION] Creation

void LoaderScreen::Awake() {
    if (btn_age) btn_age->onClick.AddListener(engine::Action<>(this, &LoaderScreen::DebugInfo));
    // Kept in a field so that OnDestroy takes the listener off the same button.
    if (pnl_FCM) closeButton = pnl_FCM->GetComponentInChildren<engine::UI::Button>(true);
    if (closeButton) closeButton->onClick.AddListener(engine::Action<>(this, &LoaderScreen::ClosePnl));
}

void LoaderScreen::OnDestroy() {
    KillFades();
    if (btn_age) btn_age->onClick.RemoveListener(engine::Action<>(this, &LoaderScreen::DebugInfo));
    if (closeButton) closeButton->onClick.RemoveListener(engine::Action<>(this, &LoaderScreen::ClosePnl));
}

// [SECTION] Show and hide

void LoaderScreen::Show() {
    // Nothing of the GUI under the splash may be touched until it has faded.
    isShowing = true;
    GUIManager::InputDisable(this);
    if (loaderImage) {
        loaderImage->gameObject()->SetActive(true);
        // A finished fade leaves alpha at 0, so the colour is set anew to make the picture opaque
        // for another show.
        loaderImage->color = engine::Color::white();
        if (loaderImage->texture)
            SetPreferredSize(
                loaderLayoutElement.get(),
                Modules::General::Utilities::SplashHelperUtility::CalculateSplashSize(SplashTextureSize, SplashType));
    }
    if (btn_age) btn_age->gameObject()->SetActive(true);
    if (backImage) {
        backImage->gameObject()->SetActive(true);
        backImage->color = engine::Color::black();
        SetPreferredSize(backLayoutElement.get(),
                         {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())});
    }
}

void LoaderScreen::Hide() {
    // A repeated call drops the running fades and starts from the alpha reached: at 0.4 the new
    // fade goes from 0.4 to 0 over the full fadeDuration.
    KillFades();
    // The default duration of 0 ends the splash at once, without any tween.
    if (fadeDuration <= engine::Mathf::Epsilon) {
        OnComplete();
        return;
    }
    backFade = Fade(backImage.get());
    ageFade = Fade(btn_age ? btn_age->GetComponent<engine::UI::RawImage>() : nullptr);
    loaderFade = Fade(loaderImage.get());
    const engine::Ref<LoaderScreen> self(this);
    // Only the picture's fade signals the end, as all three share one duration and curve. Without
    // a picture its tweener is empty and the splash ends immediately.
    if (loaderFade) {
        loaderFade.OnComplete([self] {
            if (self) self->OnComplete();
        });
    } else {
        OnComplete();
    }
}

// Returns an empty tweener for a null image, which Hide tests for. The curve turns elapsed share
// into fade progress: from alpha 1, a curve value of 0.25 gives 0.75. Unscaled time keeps the fade
// running while game time is stopped.
engine::Tweener LoaderScreen::Fade(engine::UI::RawImage* image) {
    if (!image) return {};
    const engine::Ref<engine::UI::RawImage> target(image);
    const engine::AnimationCurve curve = fadeCurve;
    return engine::Tween::Float(image->color.a, 0.0f, fadeDuration,
                                [target](float alpha) {
                                    if (target) SetAlpha(target.get(), alpha);
                                })
        .SetEase([curve](float t) { return curve.Evaluate(t); })
        .SetUnscaledTime()
        .SetTarget(image);
}

void LoaderScreen::KillFades() {
    backFade.Kill();
    loaderFade.Kill();
    ageFade.Kill();
}

void LoaderScreen::OnComplete() {
    if (backImage) backImage->gameObject()->SetActive(false);
    if (loaderImage) loaderImage->gameObject()->SetActive(false);
    if (btn_age) btn_age->gameObject()->SetActive(false);
    // Cleared, and the lock released, before the event, so listeners already find the splash gone.
    isShowing = false;
    GUIManager::InputEnable(this);
    if (!OnLoaderHide.Empty()) OnLoaderHide.Invoke();
}

// [SECTION] Information panel

void LoaderScreen::DebugInfo() {
    if (!pnl_FCM || pnl_FCM->activeInHierarchy()) return;
    pnl_FCM->SetActive(true);
    // Stops the manager's own pending wait, which would otherwise hide the splash behind the open
    // panel.
    if (GUIScreenManager* manager = GUIScreenManager::InstanceIfExist(); manager && manager->waitRoutine) {
        manager->StopCoroutine(manager->waitRoutine);
        manager->waitRoutine = {};
    }
    // A wait left from an earlier close would fade the splash, and the panel
    // with its lock, away while it is open.
    if (panelWait) {
        StopCoroutine(panelWait);
        panelWait = {};
    }
    GUIManager::InputDisable(this);
}

void LoaderScreen::ClosePnl() {
    if (panelWait) StopCoroutine(panelWait);
    panelWait = {};
    if (GUIScreenManager* manager = GUIScreenManager::InstanceIfExist())
        panelWait = StartCoroutine(manager->WaitLoading());
    if (pnl_FCM) pnl_FCM->SetActive(false);
    // The panel's lock is the splash's own: while the splash stands, it holds.
    if (!isShowing) GUIManager::InputEnable(this);
}
