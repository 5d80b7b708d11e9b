/*
 * Sets up a coin label, shows it and recycles it. Initilize writes the tween settings, places the
 * text and the right renderer side by side and credits the coins; Show then stores the caller's
 * callback and hands the base control its own. When that completion arrives, OnShown runs the
 * stored callback and returns the object to the pool, unless Show or CancelShow has moved the
 * shared serial on meanwhile.
 */
#include "screens/ComboRewardControl.h"

#include "framework/pool/ObjectPoolHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/format/Format.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "screens/GUIManager.h"

ENGINE_REGISTER_COMPONENT(ComboRewardControl);

void ComboRewardControl::Initilize(int coinsCount, engine::Vector3 beginPosition) {
    const float multiplier = GUIManager::GUIMultiplier();
    if (moveTweener) {
        moveTweener->duration = moveDuration;
        moveTweener->beginPosition =
            engine::Vector3{beginPosition.x, beginPosition.y, 0.0f} + startMoveOffset * multiplier;
        moveTweener->endPosition = moveTweener->beginPosition + moveOffset * multiplier;
        moveTweener->animationCurve = moveCurve;
        moveTweener->SwitchOnCurve();
        moveTweener->SetBeginStateImmediately();
    }
    for (const auto& tween : colorTweeners) {
        if (!tween) continue;
        tween->duration = colorChangeDuration;
        tween->beginColor = beginColor;
        tween->endColor = endColor;
        tween->animationCurve = colorChangeCurve;
        tween->SwitchOnCurve();
        tween->SetBeginStateImmediately();
    }
    if (coinsLabel) coinsLabel->SetText(std::string(COINS_PREFIX) + engine::ToString(coinsCount));
    // Measured after SetText, as the width depends on the new string. With a = 40, b = 20 and a
    // scaled gap of 10, h is 35: the label goes to -15 and the right renderer to 25.
    const float a = coinsLabel ? coinsLabel->CurrentMeshBounds().size().x : 0.0f;
    const float b = rightRenderer ? rightRenderer->bounds().size().x : 0.0f;
    const float h = (a + b + distanceBetweenRenderers * multiplier) / 2.0f;
    if (coinsLabel)
        coinsLabel->transform()->SetLocalPosition({a / 2.0f - h, COINS_LABEL_ALIGNING_Y_OFFSET * multiplier, 0.0f});
    if (rightRenderer) rightRenderer->transform()->SetLocalPosition({h - b / 2.0f, 0.0f, 0.0f});
    // Paid at set-up, so CancelShow does not take the coins back.
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        statistics->AddCoins(static_cast<float>(coinsCount));
    }
}

void ComboRewardControl::Show(const Callback& onFinished, bool immediately, float delay, bool callInvokes) {
    const unsigned serial = ++showSerial;
    // Kept here rather than captured: the label's own completion then stays
    // small enough to need no heap each contact.
    finishedCallback = onFinished;
    static const char key = 0;
    GUIControl::Show(Callback::Keyed(this, &key, [this, serial](GUIControl* control) { OnShown(serial, control); }),
                     immediately, delay, callInvokes);
}

// Runs from the label's own completion, so the label is alive.
void ComboRewardControl::OnShown(unsigned serial, GUIControl* control) {
    if (showSerial != serial) return;
    const engine::Ref<ComboRewardControl> self(this);
    if (finishedCallback) {
        // Copied first, since the callback may call Show again and replace finishedCallback while
        // it runs.
        const Callback callback = finishedCallback;
        callback(control);
    }
    // The callback may have destroyed, cancelled or reshown this label, so both are tested again.
    if (self && showSerial == serial) Modules::General::Obsolete::ObjectPoolHelper::ReturnToPool(gameObject());
}
