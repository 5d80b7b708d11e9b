/*
 * Runs the board's arrival from its skeleton animation. The first enable hides the content and
 * schedules its return, and each enable hooks two animation callbacks. The named event sets off
 * the landing: sticks, sound, shake and the covered span for the level. Completion of the appear
 * animation then announces the board, but just for boards with a scroll view.
 */
#include "world/Board.h"

#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/Scheduler.h"
#include "monetization/KXVibrationManager.h"
#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/StatisticsManager.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(Board);

namespace {
constexpr const char* kStickEffect = "FxBigBoardStick";
constexpr const char* kAppearedSound = "result_appeared";

struct Statics {
    engine::Event<Board*> onBoardAppeared;
    engine::Event<> onBoardAppearAnimationEvent;
};
Statics& statics() {
    static Statics s;
    static engine::StaticReset reset{"Board", [] { s = Statics{}; }};
    return s;
}
}  // namespace

engine::Event<Board*>& Board::OnBoardAppeared() { return statics().onBoardAppeared; }
engine::Event<>& Board::OnBoardAppearAnimationEvent() { return statics().onBoardAppearAnimationEvent; }

void Board::OnEnable() {
    // Hiding happens on the first enable only; a board that is switched off and on again keeps its
    // content visible.
    if (!wasActivated) {
        wasActivated = true;
        HideContentForAMoment();
    }
    Subscribe(true);
}

void Board::OnDisable() { Subscribe(false); }

void Board::OnDestroy() {
    // The delayed call captures this, so it must not stay scheduled once the board is gone.
    if (auto* scheduler = Modules::General::Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
}

// The content would show one frame before the board's first pose.
void Board::HideContentForAMoment() {
    contentRenderers.clear();
    if (!contentTransform) return;
    for (engine::Renderer* renderer : contentTransform->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        renderer->SetEnabled(false);
        contentRenderers.emplace_back(renderer);
    }
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [this] {
            // A renderer may be destroyed during the delay, so each ref is tested before use.
            for (auto& renderer : contentRenderers) {
                if (renderer) renderer->SetEnabled(true);
            }
        },
        RENDERERS_SHOWING_DELAY, false);
}

// The skeleton may get its state after this component is enabled.
void Board::Subscribe(bool subscribe) {
    // The handlers need an animation state, so a skeleton that is not yet valid is initialized
    // first. If there is still no state, nothing is hooked.
    if (boardAnimation && !boardAnimation->valid()) boardAnimation->Initialize();
    engine::AnimationState* state = boardAnimation ? boardAnimation->state() : nullptr;
    if (!state) return;
    const engine::Action<engine::TrackEntry*, const engine::SkeletonEvent*> onEvent{this,
                                                                                    &Board::BoardAnimation_State_Event};
    const engine::Action<engine::TrackEntry*> onComplete{this, &Board::BoardAnimation_State_Complete};
    // Removing before adding keeps one handler of each kind however often this runs with true;
    // with false the removal is the whole job.
    state->Event -= onEvent;
    state->Complete -= onComplete;
    if (!subscribe) return;
    state->Event += onEvent;
    state->Complete += onComplete;
}

void Board::BoardAnimation_State_Event(engine::TrackEntry*, const engine::SkeletonEvent* event) {
    if (!event || event->name() != appearEventName) return;
    if (isAppearEventNeeded) OnBoardAppearAnimationEvent().Invoke();
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        for (auto& stick : stickTransforms) {
            if (!stick) continue;
            effects->PlaySystemOnce(kStickEffect, stick->position(), engine::Quaternion::identity(), stick.get(),
                                    TransformMode::World);
        }
    }
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(appearSoundName);
    if (appearShakeDuration > 0.0f) {
        if (CameraController* camera = CameraController::InstanceIfExist()) {
            camera->ApplyShakeWithDuration(appearShakeDuration, appearShakeRadius, CameraShakeConstraints::None);
        }
    }
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    // Without a current level the effects above have still played; just the report of the span is
    // left out.
    if (!level) return;
    const float x = transform()->position().x;
    // Both offsets are distances from the board's x: at 500 with 200 on the left and 300 on the
    // right the span is 300 to 800.
    level->BoardEndFalling(x - leftBorderOffset, x + rightBorderOffset);
}

void Board::BoardAnimation_State_Complete(engine::TrackEntry* entry) {
    // Other animations on the same skeleton complete through this handler too, so the name is
    // compared.
    if (!entry || !entry->animation() || entry->animation()->name() != APPEAR_ANIMATION || !scrollView) return;
    OnBoardAppeared().Invoke(this);
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (statistics && statistics->IsVibrationAvailable()) KXVibrationManager::PlayVibration(appearVibrationType);
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(kAppearedSound);
}
