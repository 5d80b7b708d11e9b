#pragma once
#include <vector>

#include "guikit/control/GUIControl.h"
#include "guikit/text/SpriteTextMesh.h"
#include "guikit/tweens/TransformTweens.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/sprites/Renderer.h"

// The floating "+N" coin label of a combo hit: it flies and fades from the
// contact point, pays its coins and goes back to its pool.
class ComboRewardControl : public GUIControl {
public:
    static constexpr const char* COINS_PREFIX = "+";
    static constexpr float COINS_LABEL_ALIGNING_Y_OFFSET = -7.0f;

    engine::Ref<SpriteTextMesh> coinsLabel;
    engine::Ref<engine::Renderer> rightRenderer;
    float distanceBetweenRenderers = 10.0f;
    engine::Ref<Modules::Legacy::Tweens::TweenPosition> moveTweener;
    std::vector<engine::Ref<Modules::Legacy::Tweens::TweenColor>> colorTweeners;
    float moveDuration = 1.0f;
    engine::Vector3 startMoveOffset;
    engine::Vector3 moveOffset{0.0f, 120.0f, 0.0f};
    engine::AnimationCurve moveCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};
    float colorChangeDuration = 1.0f;
    engine::Color beginColor{1, 1, 1, 1};
    engine::Color endColor{1, 1, 1, 0};
    engine::AnimationCurve colorChangeCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};

    template <class V>
    void Fields(V& v) {
        GUIControl::Fields(v);
        v("coinsLabel", coinsLabel);
        v("rightRenderer", rightRenderer);
        v("distanceBetweenRenderers", distanceBetweenRenderers);
        v("moveTweener", moveTweener);
        v("colorTweeners", colorTweeners);
        v("moveDuration", moveDuration);
        v("startMoveOffset", startMoveOffset);
        v("moveOffset", moveOffset);
        v("moveCurve", moveCurve);
        v("colorChangeDuration", colorChangeDuration);
        v("beginColor", beginColor);
        v("endColor", endColor);
        v("colorChangeCurve", colorChangeCurve);
    }

    void Initilize(int coinsCount, engine::Vector3 beginPosition);

    using GUIControl::Show;
    // When the show has finished: the callback, then back to the pool.
    void Show(const Callback& onFinished, bool immediately, float delay, bool callInvokes) override;
    // A show still running will not hand the label back when it ends.
    void CancelShow() { ++showSerial; }

private:
    void OnShown(unsigned serial, GUIControl* control);

    unsigned showSerial = 0;
    Callback finishedCallback;
};
