/*
 * Moves and zooms the flight camera to keep the penguin within a box on the screen, and runs the
 * shake, the sky and the fade that go with it. UpdateCameraController does the frame in a fixed
 * order: take off the last shake, advance the offset, zoom, follow, colour the sky, shake again.
 * This object's transform carries the following and the offsets, while the child camera's local
 * position carries the shake. Offsets are removed before measuring and added back afterwards, so
 * they do not pile up. Level, character and background events choose the limits and settings the
 * next frame uses.
 */
#include "flight/CameraController.h"

#include <algorithm>
#include <cmath>

#include "flight/BeatingCharacter.h"
#include "flight/FlyingCharacter.h"
#include "flight/GameManager.h"
#include "flight/Level.h"
#include "framework/Scheduler.h"
#include "guikit/tweens/TweenColor.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/SlicedSprite.h"
#include "progression/TutorialManager.h"
#include "world/Background.h"
#include "world/BackgroundManager.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(CameraController);

namespace {
using Modules::Legacy::Tweens::TweenColor;

// Falls back to the main camera, so the conversions below also work while there is no controller
// or its camera is not ready.
engine::Camera* CourseCamera() {
    if (CameraController* controller = CameraController::InstanceIfExist()) {
        if (controller->mainCamera && controller->mainCamera->screenCamera())
            return controller->mainCamera->screenCamera();
    }
    return engine::Camera::main();
}
}  // namespace

// Without any camera the screen point comes back unchanged.
engine::Vector3 CameraController::ScreenToWorldPoint(engine::Vector3 screenPoint) {
    engine::Camera* camera = CourseCamera();
    return camera ? camera->ScreenToWorldPoint(screenPoint) : screenPoint;
}

// The distance between the world points of two opposite screen corners, so the result changes with
// the zoom.
engine::Vector2 CameraController::ScreenSizeInWorld() {
    const engine::Vector3 low = ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const engine::Vector3 high = ScreenToWorldPoint(
        {static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()), 0.0f});
    return {high.x - low.x, high.y - low.y};
}

void CameraController::Awake() {
    SingletonBehaviour<CameraController>::Awake();
    screenWidth = static_cast<float>(engine::Screen::width());
    screenHeight = static_cast<float>(engine::Screen::height());
    if (!mainCamera) {
        engine::Debug::LogError("CameraController: mainCamera is not set");
        // Nothing below can be worked out without the camera, so the limits keep their declared
        // values.
        return;
    }
    // The 2D camera, a child, wakes after this: give it its projection first.
    mainCamera->UpdateCameraMatrix();
    engine::Transform* own = transform();
    // Raises the camera until world height 0 shows at the ground line. This has to come before
    // defaultCameraPosition is stored, since that is the resting place later resets return to.
    own->SetPosition(own->position() + engine::Vector3{0.0f, GroundOffset(), 0.0f});

    const float multiplier = GameManager::GameMultiplier();
    isFlyingZoomingAvailable = true;
    defaultMainCameraZoom = GameManager::DefaultCameraZoom() / multiplier * defaultZoomMultiplier;
    defaultMinMainCameraZoom = currentCameraControllerSettings->flyingMinCharacterVelocityZoom / multiplier;
    defaultMaxMainCameraZoom = currentCameraControllerSettings->flyingMaxCharacterVelocityZoom / multiplier;
    defaultCameraPosition = own->position();
    // With equal bounds the camera has no vertical freedom. A space launch lifts the upper bound
    // and swimming lowers the lower one.
    minYPosition = maxYPosition = defaultCameraPosition.y;
    const CameraControllerSettings& s = *currentCameraControllerSettings;
    // The settings hold fractions of the screen, turned here into pixels: 0.3 on a screen 1000
    // wide gives 300.
    flyingCharacterLeftPosition = s.flyingCharacterRelativeLeftPosition * screenWidth;
    flyingCharacterRightPosition = s.flyingCharacterRelativeRightPosition * screenWidth;
    flyingCharacterBottomPosition = s.flyingCharacterRelativeBottomPosition * screenHeight;
    flyingCharacterTopPosition = s.flyingCharacterRelativeTopPosition * screenHeight;
    deadCharacterXPosition = deadCharacterRelativeXPosition * screenWidth;
    // The rise above was measured at the data's zoom: set the resting one the
    // way every later change does, so the first run's ground line stands
    // where the rest show it.
    SetZoomFactor(defaultMainCameraZoom);
    ResetSpaceTweens();
    currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
}

// The three effects are created when first needed, so these can return null.
ParticleSystemHandler* CameraController::StarsEffect() const { return starsEffect.get(); }
ParticleSystemHandler* CameraController::MilkyWayEffect() const { return milkyWayEffect.get(); }
ParticleSystemHandler* CameraController::BackgroundChangeEffect() const { return backgroundChangeEffect.get(); }

// Snaps both tweens to their hidden state, which ShowSpaceEffects requires of the stars before it
// will start.
void CameraController::ResetSpaceTweens() {
    if (TweenColor* stars = starsEffectTweenColor.get()) stars->SetBeginStateImmediately();
    if (TweenColor* milkyWay = milkyWayEffectTweenColor.get()) milkyWay->SetBeginStateImmediately();
}

// How far the camera must rise for the world height it stands at to show
// groundHeight screen units above the bottom edge.
float CameraController::GroundOffset() const {
    // The height is first turned into screen units. If that line shows at world height -8 while
    // the camera stands at 0, the result is 8, and a camera at 8 shows world height 0 there.
    const float height = groundHeight * GameManager::DefaultCameraZoom() / GameManager::GameMultiplier();
    const engine::Vector3 point = ScreenToWorldPoint({0.0f, height, 0.0f});
    return transform()->position().y - point.y;
}

float CameraController::ZoomFactor() const { return mainCamera ? mainCamera->zoomFactor() : 1.0f; }

// Changing the zoom alone would shift the ground line on screen, so the needed rise is measured
// again. With a resting height of 8 and a new rise of 13, the extra offset is 5. It is stored here
// and takes effect in UpdateFollowing.
void CameraController::SetZoomFactor(float zoom) {
    if (!mainCamera) return;
    mainCamera->SetZoomFactor(zoom);
    // GroundOffset converts through the camera, so the matrix must already hold the new zoom.
    mainCamera->UpdateCameraMatrix();
    // The camera stood on world height 0 at creation: keep that line where it shows.
    const float b = GroundOffset();
    zoomingAdditionalOffset = {0.0f, b - defaultCameraPosition.y, 0.0f};
}

engine::Vector3 CameraController::CharacterScreenPoint(engine::Vector3 position) const {
    engine::Camera* camera = mainCamera ? mainCamera->screenCamera() : nullptr;
    return camera ? camera->WorldToScreenPoint(position) : position;
}

// Works out two zooms, one that keeps the penguin below the top bound and one that suits its
// speed, and moves towards the smaller, which shows more of the world.
void CameraController::UpdateZoom(float deltaTime, engine::Vector3 position, engine::Vector3 velocity) {
    const CameraControllerSettings& s = *currentCameraControllerSettings;
    // The penguin's height as a fraction of the screen. At or below the bottom edge the ratio is
    // taken as 1, so height asks for no change.
    const float r = screenHeight > 0.0f ? CharacterScreenPoint(position).y / screenHeight : 0.0f;
    const float k = r > 0.0f ? s.flyingCharacterRelativeTopPosition / r : 1.0f;
    const float z = ZoomFactor();
    // With the top bound at 0.8, the penguin at 1.0 and a zoom of 1, the ratio is 0.8 and the
    // wanted change is -0.2. At 0.5 per second and a frame of 0.02 seconds the step allows -0.01,
    // giving a target of 0.99.
    const float d = k * z - z;
    const float step = (d < 0.0f ? s.maxZoomUpPerSecond : s.maxZoomDownPerSecond) * deltaTime;
    // Upper bound wins should the data put the floor above the resting zoom.
    targetCameraZoom = std::min(std::max(z + std::clamp(d, -step, step), s.minZoomValue), defaultMainCameraZoom);
    // The speed zoom depends on the velocity alone, so it is kept until the velocity changes.
    if (velocity != lastCharacterVelocity) {
        lastCharacterVelocity = velocity;
        // Speed is taken without direction and mapped to the range 0 to 1 before the curve shapes
        // it.
        const float t = engine::Mathf::InverseLerp(s.flyingMinCharacterXVelocity, s.flyingMaxCharacterXVelocity,
                                                   std::fabs(velocity.x));
        currentCameraZoom = defaultMinMainCameraZoom +
                            s.flyingZoomCurve.Evaluate(t) * (defaultMaxMainCameraZoom - defaultMinMainCameraZoom);
    }
    const float m = std::min(currentCameraZoom, targetCameraZoom);
    if (m < z) {
        // Zooming out starts at once and rearms the delay; zooming back in has to wait until the
        // delay has run down without another zoom out.
        currentZoomDownDelay = s.delayBeforeZoomDown;
    } else if (currentZoomDownDelay > 0.0f) {
        currentZoomDownDelay -= deltaTime;
        return;
    }
    if (z != m) {
        // This cap is per frame and comes on top of the time-based steps above. An ideal kick
        // raises it for a while.
        const float limit = currentMaxCameraZoomChangePerFrame;
        SetZoomFactor(z + std::clamp(m - z, -limit, limit));
    }
}

// Here x is held between the screen's left edge and the left follow bound, not between the two
// follow bounds used for following.
engine::Vector3 CameraController::GetCharacterPositionInCamera(engine::Vector3 position) const {
    const engine::Vector3 s = CharacterScreenPoint(position);
    return {std::clamp(s.x, 0.0f, flyingCharacterLeftPosition),
            std::clamp(s.y, flyingCharacterBottomPosition, flyingCharacterTopPosition), 0.0f};
}

// Shifts the camera by as much as the penguin lies outside its box, and by nothing while it is
// inside. Returns the whole move, offsets included, which the sky uses for parallax.
engine::Vector3 CameraController::UpdateFollowing(engine::Vector3 position) {
    engine::Transform* own = transform();
    const engine::Vector3 start = own->position();
    // The box is measured from the position without offsets. Left in, last frame's offset would be
    // added a second time below.
    own->SetPosition(start - previousAdditionalOffset);
    engine::Vector3 s = CharacterScreenPoint(position);
    // After the flight the finish pan places the penguin, not the bounds.
    if (currentLevelState != LevelState::Finish) {
        s.x = std::clamp(s.x, flyingCharacterLeftPosition, flyingCharacterRightPosition);
        s.y = std::clamp(s.y, flyingCharacterBottomPosition, flyingCharacterTopPosition);
    }
    // With x bounds of 300 and 500, a penguin at 560 is clamped to 500, and the world distance for
    // those 60 pixels becomes the camera's move.
    const engine::Vector3 delta = position - ScreenToWorldPoint({s.x, s.y, 0.0f});
    const float y = own->position().y + delta.y;
    float dy = delta.y;
    // Cuts the move back to the bound: from height 10 with a move of 5 and an upper bound of 12,
    // the overshoot is 3 and the move becomes 2. The lower bound works the same way in the other
    // direction. A camera already above its bound is pulled down.
    if (y > maxYPosition) dy -= y - maxYPosition;
    if (y < minYPosition) dy += minYPosition - y;
    const float limit = currentCameraControllerSettings->maxCameraYUpOffsetPerSecond;
    // The limit applies to the size of the move, and copysign restores its direction.
    dy = std::copysign(std::min(std::fabs(dy), limit), dy);
    own->SetPosition(own->position() + engine::Vector3{delta.x, dy, 0.0f} + currentAdditionalOffset +
                     zoomingAdditionalOffset);
    // Remember exactly what was added, since the next call subtracts it.
    previousAdditionalOffset = currentAdditionalOffset + zoomingAdditionalOffset;
    return own->position() - start;
}

// Places the child camera relative to this object. A frozen axis is held at 0, and the depth is
// constant.
void CameraController::SetCameraPosition(engine::Vector3 position) {
    if (!mainCamera) return;
    const int flags = static_cast<int>(currentShakeConstraints);
    const bool freezeX = flags & static_cast<int>(CameraShakeConstraints::FreezeX);
    const bool freezeY = flags & static_cast<int>(CameraShakeConstraints::FreezeY);
    mainCamera->transform()->SetLocalPosition(
        {freezeX ? 0.0f : position.x, freezeY ? 0.0f : position.y, CAMERA_Z_POSITION});
}

// Advances the camera by one frame and returns its movement in x and y. Without a camera nothing
// moves and the result is zero.
engine::Vector3 CameraController::UpdateCameraController(float deltaTime, engine::Vector3 characterPosition,
                                                         engine::Vector3 characterVelocity) {
    if (!mainCamera) return {};
    if (isShaking) {
        currentShakeDuration += deltaTime;
        // Take off the last shake before anything is measured through the camera, otherwise the
        // follow box would shake too.
        SetCameraPosition(mainCamera->transform()->localPosition() - shakeOffset);
    }
    if (currentAdditionalOffsetChangeDuration < totalAdditionalOffsetChangeDuration) {
        currentAdditionalOffsetChangeDuration += deltaTime;
        // The total is above zero here, because the elapsed time starts at 0 and is below it.
        float t = engine::Mathf::Clamp01(currentAdditionalOffsetChangeDuration / totalAdditionalOffsetChangeDuration);
        // An empty curve (no keys in the data) counts as none.
        if (additionalOffsetChangeCurve && additionalOffsetChangeCurve->length() > 0)
            t = additionalOffsetChangeCurve->Evaluate(t);
        currentAdditionalOffset = startAdditionalOffset + targetAdditionalOffsetDifference * t;
    }
    // The finish zoom gets its turn when flying zoom is off, so the two never drive the zoom in
    // the same frame.
    if (isFlyingZoomingAvailable) {
        UpdateZoom(deltaTime, characterPosition, characterVelocity);
    } else if (isFinishZoomingAvailable) {
        UpdateFinishZoom(deltaTime);
    }
    const engine::Vector3 move = UpdateFollowing(characterPosition);
    UpdateSky(characterPosition, move);
    if (engine::Transform* snow = snowFullEffectParentTransform.get()) {
        engine::Vector3 p = snow->position();
        // The camera has moved by now; the snow is put back at world height 0 while keeping its x
        // and z.
        snow->SetPosition({p.x, 0.0f, p.z});
    }
    if (isShaking) {
        if (currentShakeDuration >= totalShakeDuration) {
            isShaking = false;
            shakeOffset = {};
            currentShakeConstraints = CameraShakeConstraints::None;
            // Centres the child camera again. The constraints are cleared first, though a zero
            // position gives the same result either way.
            SetCameraPosition({0.0f, 0.0f, CAMERA_Z_POSITION});
        } else {
            // A random point within the radius, scaled by game time: at a time scale of 0 the
            // offset is zero and the picture stands still.
            const engine::Vector2 r = engine::Random::insideUnitCircle() * currentShakeRadius;
            shakeOffset = engine::Vector3{r.x, r.y, 0.0f} * engine::Time::timeScale();
            SetCameraPosition(mainCamera->transform()->localPosition() + shakeOffset);
        }
    }
    return {move.x, move.y, 0.0f};
}

// A new shake replaces a running one. The offset already applied is left in shakeOffset so that
// the next update can still take it off.
void CameraController::ApplyShakeWithDuration(float duration, float radius, CameraShakeConstraints constraints) {
    totalShakeDuration = duration;
    currentShakeRadius = radius;
    currentShakeConstraints = constraints;
    currentShakeDuration = 0.0f;
    isShaking = true;
}

void CameraController::EnableSwimming(bool isEnabled) {
    if (isEnabled) {
        // The check keeps a second enable from lowering the bound again. With a resting height of
        // 8 and an offset of 3 the camera may now sink to 5.
        if (!isCameraSwimmingOffsetEnabled) minYPosition -= swimmingOffset;
    } else {
        minYPosition = defaultCameraPosition.y;
    }
    isCameraSwimmingOffsetEnabled = isEnabled;
}

// Eases to a new offset, or switches at once when the duration is not positive. The curve is kept
// by pointer and must outlive the change.
void CameraController::ChangeAdditionalOffset(engine::Vector3 targetOffset, float duration,
                                              const engine::AnimationCurve* curve) {
    if (duration > 0.0f) {
        // Start from the offset reached so far, so interrupting a running change causes no jump.
        startAdditionalOffset = currentAdditionalOffset;
        targetAdditionalOffsetDifference = targetOffset - currentAdditionalOffset;
        currentAdditionalOffsetChangeDuration = 0.0f;
        totalAdditionalOffsetChangeDuration = duration;
        additionalOffsetChangeCurve = curve;
        return;
    }
    // Takes the applied offset off right away and records none, so the next UpdateFollowing adds
    // the new one without subtracting the old. Zeroing both durations also stops a running change.
    transform()->SetPosition(transform()->position() - previousAdditionalOffset);
    previousAdditionalOffset = {};
    currentAdditionalOffset = targetOffset;
    currentAdditionalOffsetChangeDuration = totalAdditionalOffsetChangeDuration = 0.0f;
}

void CameraController::ChangeCameraSettingsForCharacterState(FlyingCharacterState state) {
    if (state == FlyingCharacterState::SpaceLaunch) {
        currentCameraControllerSettings = &cosmosLaunchCameraControllerSettings;
        // No ceiling during a space launch. Returning to Flying restores it, and UpdateFollowing
        // brings the camera down in limited steps. Other states keep the current settings.
        maxYPosition = std::numeric_limits<float>::max();
    } else if (state == FlyingCharacterState::Flying) {
        currentCameraControllerSettings = &rumblehornCameraControllerSettings;
        maxYPosition = defaultCameraPosition.y;
    }
}

void CameraController::UpdateFinishZoom(float deltaTime) {
    // Tested before the time advances, so the step that passes the end still runs with t at 1 and
    // the next call switches the zoom off.
    if (currentFinishZoomingDuration > totalFinishZoomingDuration) {
        isFinishZoomingAvailable = false;
        return;
    }
    currentFinishZoomingDuration += deltaTime;
    // A duration of zero or less goes straight to the target.
    float t = totalFinishZoomingDuration > 0.0f
                  ? engine::Mathf::Clamp01(currentFinishZoomingDuration / totalFinishZoomingDuration)
                  : 1.0f;
    if (finishZoomingCurve && finishZoomingCurve->length() > 0) t = finishZoomingCurve->Evaluate(t);
    SetZoomFactor(startFinishZooming + t * (targetFinishZooming - startFinishZooming));
}

// Blends the background colour towards space as the view rises, shows or hides the stars, and
// shifts the Milky Way against the camera's movement.
void CameraController::UpdateSky(engine::Vector3 position, engine::Vector3 move) {
    BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist();
    if (!backgrounds) return;
    Background* last = nullptr;
    // Ends with the last background that still exists; its height and colour are the ones used.
    for (const engine::Ref<Background>& background : backgrounds->ExistingBackgrounds())
        if (background) last = background.get();
    if (!last) return;
    const float bottom = ScreenToWorldPoint({0.0f, 0.0f, 0.0f}).y;
    const float height = last->BackgroundHeight();
    const float offset = backgrounds->SpaceGradientOffset();
    // With the bottom edge at 150, a background height of 100 and an offset of 200, the factor is
    // 0.25. Without a positive offset it jumps from 0 to 1 at the top of the background.
    gradientFactor = bottom > height && offset > 0.0f ? engine::Mathf::Clamp01((bottom - height) / offset)
                     : bottom > height                ? 1.0f
                                                      : 0.0f;
    if (engine::Camera* camera = mainCamera ? mainCamera->screenCamera() : nullptr) {
        camera->backgroundColor =
            engine::Color::Lerp(last->MainCameraBackgroundColor(), backgrounds->SpaceBackgroundColor(), gradientFactor);
    }
    // A zero vector means there is no earlier position to compare with, so the direction of travel
    // is unknown.
    if (previousFlyingCharacterPosition != engine::Vector3{}) {
        if (position.y < previousFlyingCharacterPosition.y) {
            HideSpaceEffects();
        } else if (position.y > previousFlyingCharacterPosition.y && gradientFactor > GRADIENT_FACTOR_TO_SHOW_STARS) {
            ShowSpaceEffects();
        }
    }
    if (ParticleSystemHandler* milkyWay = milkyWayEffect.get()) {
        engine::Transform* t = milkyWay->transform();
        const engine::Vector3 local = t->localPosition();
        // Moves against the camera at a fraction of its speed: from x 10, a camera move of 2 at a
        // relative speed of 0.1 gives 9.8. The bounds keep it within its range.
        t->SetLocalPosition(
            {std::clamp(local.x - move.x * relativeSpeed.x, beginXParallaxPosition, endXParallaxPosition),
             std::clamp(local.y - move.y * relativeSpeed.y, beginYParallaxPosition, endYParallaxPosition), local.z});
    }
    previousFlyingCharacterPosition = position;
}

// Called on each falling frame. It acts below the hide threshold, and once the factor is
// practically 0 it also clears the particles still in view.
void CameraController::HideSpaceEffects() {
    TweenColor* stars = starsEffectTweenColor.get();
    TweenColor* milkyWay = milkyWayEffectTweenColor.get();
    if (stars && gradientFactor < GRADIENT_FACTOR_TO_HIDE_STARS) {
        if (ParticleSystemHandler* effect = starsEffect.get()) effect->Stop();
        if (ParticleSystemHandler* effect = milkyWayEffect.get()) effect->Stop();
        const bool forward = stars->enabled() && !stars->IsReversed();
        // A fade still coming in is first jumped to its end, so that the way back starts from the
        // full state. A tween in neither condition is left alone.
        if (forward || stars->IsEndStateSet()) {
            if (forward) {
                stars->SetEndStateImmediately();
                if (milkyWay) milkyWay->SetEndStateImmediately();
            }
            stars->SetBeginState(0.0f, nullptr);
            if (milkyWay) milkyWay->SetBeginState(0.0f, nullptr);
        }
    }
    if (engine::Mathf::Approximately(gradientFactor, 0.0f)) {
        if (ParticleSystemHandler* effect = starsEffect.get()) effect->Clear();
        if (ParticleSystemHandler* effect = milkyWayEffect.get()) effect->Clear();
    }
}

void CameraController::ShowSpaceEffects() {
    TweenColor* stars = starsEffectTweenColor.get();
    TweenColor* milkyWay = milkyWayEffectTweenColor.get();
    // Starting from the begin state only keeps the repeated calls of a climb from restarting the
    // fade.
    if (!stars || !milkyWay || !stars->IsBeginStateSet()) return;
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    auto show = [effects](engine::Ref<ParticleSystemHandler>& effect, const std::string& name,
                          engine::Transform* parent, TweenColor* tween) {
        if (!effect && effects && !name.empty()) {
            effect = effects->CreateSystem(name, true, {0.0f, 0.0f, 0.0f}, engine::Quaternion::identity(), parent,
                                           TransformMode::Local);
        }
        ParticleSystemHandler* handler = effect.get();
        if (handler) {
            // The tween needs the effect's object before its begin state is set, so that the state
            // lands on this effect. Old particles are cleared before playing starts.
            tween->SetTarget(handler->gameObject());
            handler->Stop();
            handler->Clear();
        }
        tween->SetBeginStateImmediately();
        if (handler) handler->Play(true);
        tween->SetEndState(0.0f, nullptr);
    };
    show(starsEffect, starsEffectName, starsEffectParentTransform.get(), stars);
    show(milkyWayEffect, milkyWayEffectName, milkyWayEffectParentTransform.get(), milkyWay);
}

// Several senders can ask for the fade. The first one in starts it and the last one out ends it: A
// in, B in, A out, B out changes the screen at the first and the fourth call. A repeated fade-in,
// or a fade-out from a sender not listed, is ignored.
void CameraController::ChangeFade(bool isWhite, bool isFadeIn, float duration, engine::Component* changeFadeSender) {
    auto it = std::find(changeFadeSenders.begin(), changeFadeSenders.end(), changeFadeSender);
    bool changes = false;
    if (isFadeIn) {
        if (it == changeFadeSenders.end()) {
            changeFadeSenders.push_back(changeFadeSender);
            changes = changeFadeSenders.size() == 1;
        }
    } else if (it != changeFadeSenders.end()) {
        changeFadeSenders.erase(it);
        changes = changeFadeSenders.empty();
    }
    TweenColor* tween = fadeTweener.get();
    if (!changes || !tween) return;
    engine::SlicedSprite* sprite = fadeSprite.get();
    if (isFadeIn && sprite) {
        sprite->gameObject()->SetActive(true);
        const float zoom = ZoomFactor();
        const engine::Vector2 resolution = mainCamera ? mainCamera->nativeResolution() : engine::Vector2{};
        // A smaller zoom shows more of the world, so the sprite grows to cover it: a width of 1920
        // at zoom 0.5 needs 3840.
        if (zoom > 0.0f) sprite->SetDimensions({resolution.x / zoom, resolution.y / zoom});
        engine::Color color = isWhite ? engine::Color::white() : fadeColor;
        sprite->SetColor(color);
    }
    engine::Ref<engine::SlicedSprite> held(sprite);
    // The object is switched off after a fade-out has finished. The reference is checked because
    // the sprite may be gone by then.
    tween->SetOnFinishedDelegate([held, isFadeIn](Modules::Legacy::Tweens::ITweener*) {
        if (engine::SlicedSprite* s = held.get(); s && !isFadeIn) s->gameObject()->SetActive(false);
    });
    tween->endColor.a = isWhite ? 1.0f : fadeAlpha;
    tween->SetIsReversed(!isFadeIn);
    const float factor = tween->Factor();
    // Scales the time to the part still to go. From a factor of 0.25 and a duration of 2, fading
    // in takes 1.5 and fading out 0.5.
    tween->duration = isFadeIn ? duration * (1.0f - factor) : duration * factor;
    tween->SetEnabled(true);
}

void CameraController::GameManager_OnGameRestart() {
    // A Finish state before the next flight is then ignored.
    isFlyingStateActivated = false;
    if (ParticleSystemHandler* effect = backgroundChangeEffect.get()) effect->gameObject()->SetActive(false);
}

void CameraController::Level_OnLevelStateChanged(LevelState state, engine::Vector3 position) {
    // Stored before the early returns, because UpdateFollowing drops the box once the state is
    // Finish.
    currentLevelState = state;
    if (state == LevelState::Flying) {
        isFlyingStateActivated = true;
        const TutorialManager* tutorials = TutorialManager::InstanceIfExist();
        // While the hit tutorial is active, the zoom stays where it is during flight.
        isFlyingZoomingAvailable = !(tutorials && tutorials->IsHitTutorialActive());
        return;
    }
    isFlyingZoomingAvailable = false;
    if (state != LevelState::Finish || !isFlyingStateActivated) return;
    // Zoom and pan share one duration and one curve, so they arrive together.
    isFinishZoomingAvailable = true;
    startFinishZooming = ZoomFactor();
    targetFinishZooming = defaultMainCameraZoom;
    totalFinishZoomingDuration = deadCharacterOffsetDuration;
    finishZoomingCurve = &deadCharacterOffsetCurve;
    currentFinishZoomingDuration = 0.0f;
    // How far the camera must pan for the penguin to show at its finish x
    // once the zoom is back at rest; read at that zoom, since this camera
    // zooms about its centre rather than its corner.
    SetZoomFactor(targetFinishZooming);
    // With the penguin at world x 100 and the wanted screen position showing world x 70, the pan
    // is 30.
    const float x = (position - ScreenToWorldPoint({deadCharacterXPosition, 0.0f, 0.0f})).x;
    // Put the zoom back, so the change starts from what is on screen; this also restores the
    // ground offset.
    SetZoomFactor(startFinishZooming);
    ChangeAdditionalOffset({x, 0.0f, 0.0f}, deadCharacterOffsetDuration, &deadCharacterOffsetCurve);
}

// Recolours the sky for the new background at the current space blend, then plays the transition
// effect where it applies.
void CameraController::BackgroundManager_OnBackgroundChanged(BackgroundType type) {
    BackgroundManager* backgrounds = BackgroundManager::InstanceIfExist();
    if (!backgrounds) return;
    if (Background* background = backgrounds->BackgroundByType(type)) {
        if (engine::Camera* camera = mainCamera ? mainCamera->screenCamera() : nullptr) {
            camera->backgroundColor = engine::Color::Lerp(background->MainCameraBackgroundColor(),
                                                          backgrounds->SpaceBackgroundColor(), gradientFactor);
        }
    }
    // No transition for the start location, the initial background, a view already high enough for
    // stars, or an empty effect name.
    if (type == BackgroundType::StartLocation || type == backgrounds->InitialBackgroundType() ||
        gradientFactor >= GRADIENT_FACTOR_TO_SHOW_STARS || backgroundChangeEffectName.empty()) {
        return;
    }
    if (!backgroundChangeEffect) {
        if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
            backgroundChangeEffect =
                effects->CreateSystem(backgroundChangeEffectName, false, {0.0f, 0.0f, 0.0f},
                                      engine::Quaternion{0.0f, 0.0f, 0.0f, 0.0f}, transform(), TransformMode::Local);
        }
    }
    if (ParticleSystemHandler* effect = backgroundChangeEffect.get()) {
        // A game restart deactivates this object, so it has to be active again before it can play.
        effect->gameObject()->SetActive(true);
        effect->Play(true);
    }
}

// Returns the camera to its resting state for a new run.
void CameraController::ResetCameraSettings() {
    isFinishZoomingAvailable = false;
    SetZoomFactor(defaultMainCameraZoom);
    ChangeAdditionalOffset({}, 0.0f, nullptr);
    // Has to follow the offset change, which shifts the position itself. No applied offset is
    // recorded now, so the resting position is exact and the next update adds the zoom's offset.
    transform()->SetPosition(defaultCameraPosition);
    isCameraSwimmingOffsetEnabled = false;
    minYPosition = maxYPosition = defaultCameraPosition.y;
    gradientFactor = 0.0f;
    currentCameraControllerSettings = &rumblehornCameraControllerSettings;
    ResetSpaceTweens();
    if (ParticleSystemHandler* milkyWay = milkyWayEffect.get()) milkyWay->transform()->SetLocalPosition({});
}

void CameraController::OnEnable() {
    GameManager::OnGameRestart() += {this, &CameraController::GameManager_OnGameRestart};
    Level::OnLevelStateChanged() += {this, &CameraController::Level_OnLevelStateChanged};
    BackgroundManager::OnBackgroundChanged() += {this, &CameraController::BackgroundManager_OnBackgroundChanged};
    BeatingCharacter::OnIdealKick() += {this, &CameraController::BeatingCharacter_OnIdealKick};
    FlyingCharacter::OnFlyingCharacterStateChanged() +=
        {this, &CameraController::FlyingCharacter_OnFlyingCharacterStateChanged};
}

// Mirrors OnEnable; an event added there has to be removed here, or it would still call a disabled
// camera.
void CameraController::OnDisable() {
    GameManager::OnGameRestart() -= {this, &CameraController::GameManager_OnGameRestart};
    Level::OnLevelStateChanged() -= {this, &CameraController::Level_OnLevelStateChanged};
    BackgroundManager::OnBackgroundChanged() -= {this, &CameraController::BackgroundManager_OnBackgroundChanged};
    BeatingCharacter::OnIdealKick() -= {this, &CameraController::BeatingCharacter_OnIdealKick};
    FlyingCharacter::OnFlyingCharacterStateChanged() -=
        {this, &CameraController::FlyingCharacter_OnFlyingCharacterStateChanged};
}

void CameraController::BeatingCharacter_OnIdealKick() {
    // Lets the zoom move faster after an ideal kick, and one second later the usual limit returns.
    currentMaxCameraZoomChangePerFrame = RUMBLEHORN_MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
    // The call comes later, so it goes through a reference that can be tested instead of a bare
    // pointer.
    engine::Ref<CameraController> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (CameraController* camera = self.get())
                camera->currentMaxCameraZoomChangePerFrame = MAX_CAMERA_ZOOM_CHANGE_PER_FRAME;
        },
        1.0f, false);
}

void CameraController::FlyingCharacter_OnFlyingCharacterStateChanged(FlyingCharacter*, FlyingCharacterState state) {
    ChangeCameraSettingsForCharacterState(state);
}
