/*
 * Runs the HUD's counters, back button and chest icon, and the effects that fly into the counters.
 * OnEnable ties the screen to events of the statistics, the screens, the level and the tutorials,
 * whose handlers then drive what is shown, and OnDisable undoes these ties. A flight is queued by
 * PlayFlyEffect, moved from Update and ended by arrival or by DropFlyEffects; the caller's
 * callback is run either way. The back button and the plus icons follow the settings entry of the
 * screen that last began to show with one.
 */
#include "screens/UniversalScreen.h"

#include "flight/BeatingCharacter.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/TransformMode.h"
#include "framework/Scheduler.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/UIItem.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIManager.h"
#include "screens/IGUIScreenBackButton.h"
#include "world/ChestObstacle.h"
#include "world/ParticleSystemHandler.h"
#include "world/ParticleSystemManager.h"

ENGINE_REGISTER_COMPONENT(UniversalScreen);

namespace {

// Gives null when there is no particle manager, so callers test the result before they use it.
ParticleSystemHandler* MakeEffect(const char* name, engine::Vector3 position, engine::Transform* parent,
                                  TransformMode mode, bool isLooped = false) {
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    return effects ? effects->CreateSystem(name, isLooped, position, engine::Quaternion::identity(), parent, mode)
                   : nullptr;
}

// A point of the game world as the GUI camera sees the same screen spot.
engine::Vector3 GameWorldToGuiWorld(engine::Vector3 position) {
    // Goes by way of the screen pixel: the game camera projects the point, then the GUI side maps
    // that pixel back into its own world. Without a game camera the point itself is taken as the
    // pixel.
    CameraController* cameras = CameraController::InstanceIfExist();
    engine::Camera* camera = cameras && cameras->mainCamera ? cameras->mainCamera->screenCamera() : nullptr;
    const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(position) : position;
    return GUIManager::ScreenToWorldPoint(screen);
}

}  // namespace

// The event is a function-local static, built on the first call, so it exists whenever someone
// subscribes, whatever the order of static initialisation. The reset object next to it carries the
// lambda that clears the subscribers.
engine::Event<bool>& UniversalScreen::OnTapToStartVisibilityChanged() {
    static engine::Event<bool> e;
    static engine::StaticReset reset{"UniversalScreen", [] { e.Clear(); }};
    return e;
}

void UniversalScreen::ApplyControlSettings(GUIControl* control, float duration, const engine::AnimationCurve& curve) {
    if (!control) return;
    // An entry may hold no tween; it is passed over so that the others still get their settings.
    for (const TweenData& data : control->TweensData()) {
        if (!data.tween) continue;
        data.tween->duration = duration;
        data.tween->animationCurve = curve;
        data.tween->SwitchOnCurve();
    }
}

void UniversalScreen::UpdateControlVisibility(GUIControl* control, bool isNeedShow, bool isImmediately) {
    if (!control) return;
    if (isNeedShow) {
        // A control that already reports the wanted state is left alone, so a repeated call does
        // not start its tweens again. A control that reports neither shown nor hidden is sent the
        // request in both branches.
        if (!control->IsShown()) control->Show(nullptr, isImmediately, true);
    } else if (!control->IsHidden()) {
        control->Hide(nullptr, isImmediately, true);
    }
}

bool UniversalScreen::IsAbilityTutorialFinished() const {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    // A missing TutorialManager counts as an unfinished tutorial, which keeps the back button
    // hidden in Show and in ApplySettings.
    return tutorials && tutorials->IsRumblehornAbilityTutorialFinished();
}

// [SECTION] Activation

void UniversalScreen::OnEnable() {
    // The base is enabled first and, in OnDisable, disabled last, so the subscriptions live inside
    // the base's active span.
    GUIScreen::OnEnable();
    // Each subscription below needs its twin in OnDisable; without it the handler would stay bound
    // while the screen is disabled.
    StatisticsManager::OnCoinsChanged() += {this, &UniversalScreen::StatisticsManager_OnCoinsChanged};
    StatisticsManager::OnGemsChanged() += {this, &UniversalScreen::StatisticsManager_OnGemsChanged};
    StatisticsManager::OnMatchesCountChanged() += {this, &UniversalScreen::StatisticsManager_OnMatchesCountChanged};
    GUIScreen::OnShowStart() += {this, &UniversalScreen::GUIScreen_OnShowStart};
    GUIScreen::OnShow() += {this, &UniversalScreen::GUIScreen_OnShow};
    GUIScreen::OnHide() += {this, &UniversalScreen::GUIScreen_OnHide};
    BeatingCharacter::OnIdealKick() += {this, &UniversalScreen::BeatingCharacter_OnIdealKick};
    BeatingCharacter::OnNotIdealKick() += {this, &UniversalScreen::BeatingCharacter_OnNotIdealKick};
    Level::OnLevelStateChanged() += {this, &UniversalScreen::Level_OnLevelStateChanged};
    Level::OnCollisionWithObstacle() += {this, &UniversalScreen::Level_OnCollisionWithObstacle};
    Level::OnBestScoreLineReached() += {this, &UniversalScreen::Level_OnBestScoreLineReached};
    Level::OnLeagueLineReached() += {this, &UniversalScreen::Level_OnLeagueLineReached};
    TutorialManager::OnUpgradeTutorialFinished() += {this, &UniversalScreen::TutorialManager_OnUpgradeTutorialFinished};
    UpgradeManager::OnUpgradeLeveledUp() += {this, &UniversalScreen::UpgradeManager_OnUpgradeLeveledUp};
    // The three buttons are optional references, so each is tested before its event is touched,
    // both when binding and when unbinding.
    if (coinsButton) coinsButton->OnClick += {this, &UniversalScreen::CoinsButton_OnClick};
    if (gemsButton) gemsButton->OnClick += {this, &UniversalScreen::GemsButton_OnClick};
    if (backButton) backButton->OnClick += {this, &UniversalScreen::BackButton_OnClick};
    ChestObstacle::OnChestOpened() += {this, &UniversalScreen::ChestObstacle_OnChestOpened};
    // The icon starts each activation hidden, until ChestObstacle_OnChestOpened turns it on.
    if (chestTransform) chestTransform->SetActive(false);
    // Done once in the life of the object. Later activations leave the banners to Show, which puts
    // them away itself, and do not touch the two sky-diver layouts.
    if (!isFirstActivationDone) {
        isFirstActivationDone = true;
        DeactivateAnnouncerControls();
        if (singleNumberSkyDiverLayouter) singleNumberSkyDiverLayouter->SetActive(false);
        if (doubleNumberSkyDiverLayouter) doubleNumberSkyDiverLayouter->SetActive(false);
    }
}

void UniversalScreen::OnDisable() {
    // A subscription is named by the pair of object and method, so the pairs in this list have to
    // match those in OnEnable exactly.
    StatisticsManager::OnCoinsChanged() -= {this, &UniversalScreen::StatisticsManager_OnCoinsChanged};
    StatisticsManager::OnGemsChanged() -= {this, &UniversalScreen::StatisticsManager_OnGemsChanged};
    StatisticsManager::OnMatchesCountChanged() -= {this, &UniversalScreen::StatisticsManager_OnMatchesCountChanged};
    GUIScreen::OnShowStart() -= {this, &UniversalScreen::GUIScreen_OnShowStart};
    GUIScreen::OnShow() -= {this, &UniversalScreen::GUIScreen_OnShow};
    GUIScreen::OnHide() -= {this, &UniversalScreen::GUIScreen_OnHide};
    BeatingCharacter::OnIdealKick() -= {this, &UniversalScreen::BeatingCharacter_OnIdealKick};
    BeatingCharacter::OnNotIdealKick() -= {this, &UniversalScreen::BeatingCharacter_OnNotIdealKick};
    Level::OnLevelStateChanged() -= {this, &UniversalScreen::Level_OnLevelStateChanged};
    Level::OnCollisionWithObstacle() -= {this, &UniversalScreen::Level_OnCollisionWithObstacle};
    Level::OnBestScoreLineReached() -= {this, &UniversalScreen::Level_OnBestScoreLineReached};
    Level::OnLeagueLineReached() -= {this, &UniversalScreen::Level_OnLeagueLineReached};
    TutorialManager::OnUpgradeTutorialFinished() -= {this, &UniversalScreen::TutorialManager_OnUpgradeTutorialFinished};
    UpgradeManager::OnUpgradeLeveledUp() -= {this, &UniversalScreen::UpgradeManager_OnUpgradeLeveledUp};
    if (coinsButton) coinsButton->OnClick -= {this, &UniversalScreen::CoinsButton_OnClick};
    if (gemsButton) gemsButton->OnClick -= {this, &UniversalScreen::GemsButton_OnClick};
    if (backButton) backButton->OnClick -= {this, &UniversalScreen::BackButton_OnClick};
    ChestObstacle::OnChestOpened() -= {this, &UniversalScreen::ChestObstacle_OnChestOpened};
    GUIScreen::OnDisable();
}

// [SECTION] Show and hide

void UniversalScreen::Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIScreen::Show(onFinished, isImmediately, delay, callInvokes);
    // Durations and curves go into the tweens before any control is shown or hidden below, so
    // those calls and later animated ones run with the values set on this screen.
    ApplyControlSettings(backButtonIconControl.get(), backButtonIconControlDuration, backButtonIconControlCurve);
    ApplyControlSettings(backButtonAppearControl.get(), backButtonAppearControlDuration, backButtonAppearControlCurve);
    ApplyControlSettings(coinsLabelMoveControl.get(), coinsLabelMoveControlDuration, coinsLabelMoveControlCurve);
    ApplyControlSettings(coinsLabelPlusIconControl.get(), coinsLabelPlusIconControlDuration,
                         coinsLabelPlusIconControlCurve);
    ApplyControlSettings(coinsIconScaleControl.get(), coinsIconScaleControlDuration, coinsIconScaleControlCurve);
    ApplyControlSettings(gemsLabelMoveControl.get(), gemsLabelMoveControlDuration, gemsLabelMoveControlCurve);
    ApplyControlSettings(gemsLabelPlusIconControl.get(), gemsLabelPlusIconControlDuration,
                         gemsLabelPlusIconControlCurve);
    ApplyControlSettings(gemsIconScaleControl.get(), gemsIconScaleControlDuration, gemsIconScaleControlCurve);
    // Brings these six to their shown state at once as a common starting point; the steps below
    // then take away what should not be seen yet. The two icon scale controls get their settings
    // above but are not shown by this loop.
    for (GUIControl* control :
         {backButtonAppearControl.get(), backButtonIconControl.get(), coinsLabelPlusIconControl.get(),
          coinsLabelMoveControl.get(), gemsLabelPlusIconControl.get(), gemsLabelMoveControl.get()}) {
        UpdateControlVisibility(control, true, true);
    }
    // The counters stay out of sight until the first finished run.
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // Missing statistics count as no finished run. The counters come back through
    // StatisticsManager_OnMatchesCountChanged, which shows them with their animation.
    if (!statistics || statistics->MatchesCount() == 0) {
        UpdateControlVisibility(coinsLabelMoveControl.get(), false, true);
        UpdateControlVisibility(gemsLabelMoveControl.get(), false, true);
    }
    SetCoinsCount();
    SetGemsCount();
    DeactivateAnnouncerControls();
    // Overrides the show from the loop above, so it has to come after it: the back button stays
    // away until the ability tutorial is finished.
    UpdateControlVisibility(backButtonAppearControl.get(), IsAbilityTutorialFinished(), true);
    // The cell begins each showing at size zero, whatever an earlier showing left in it.
    if (underChestFixedCell) underChestFixedCell->SetSizeValue(0.0f);
}

void UniversalScreen::Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) {
    GUIScreen::Hide(onFinished, isImmediately, delay, callInvokes);
    const AnnouncerInfo* last = ShownAnnouncer();
    // The camera is touched only if the last banner asked for a fade; otherwise hiding the HUD
    // leaves the fade as it is.
    if (lastAnnouncerControl && last && last->isNeedCameraFade) {
        if (CameraController* camera = CameraController::InstanceIfExist())
            camera->ChangeFade(false, false, 0.5f, this);
    }
}

void UniversalScreen::SetCoinsCount() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    // The text comes ready-made from the statistics; if the label or the statistics are missing,
    // nothing is written.
    if (coinsLabel && statistics) coinsLabel->SetText(statistics->CoinsString());
}

void UniversalScreen::SetGemsCount() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    if (gemsLabel && statistics) gemsLabel->SetText(statistics->GemsString());
}

// [SECTION] Settings per screen

void UniversalScreen::GUIScreen_OnShowStart(GUIScreen* screen) {
    if (!screen) return;
    // The first entry of a matching type wins and later ones of that type are not reached. A
    // screen without an entry changes nothing, so the look and the back action of the previous one
    // stay in force.
    for (const CoinsScreenChangeSettings& settings : changeSettings) {
        if (settings.screenType != screen->ScreenType()) continue;
        ApplySettings(screen, settings);
        break;
    }
    const GUIScreenType type = screen->ScreenType();
    // These two screens put the mini help away whether or not they have a settings entry; the
    // roulette does so again when it hides.
    if (type == GUIScreenType::DailyGift || type == GUIScreenType::Roulette) DeactivateMiniHelp();
}

void UniversalScreen::ApplySettings(GUIScreen* screen, const CoinsScreenChangeSettings& settings) {
    appliedSettingsScreen = screen;
    if (settings.isCoinsButtonAvailable) {
        if (coinsButton) coinsButton->gameObject()->SetActive(false);
        if (gemsButton) gemsButton->gameObject()->SetActive(false);
        if (coinsLabelPlusIconControl) coinsLabelPlusIconControl->Show();
        if (gemsLabelPlusIconControl) gemsLabelPlusIconControl->Show();
    } else {
        const auto hideThenDeactivate = [](GUIControl* plusIcon, engine::Ref<engine::UIItem> button) {
            if (!plusIcon) return;
            // The lambda keeps its own copy of the button reference, as the parameter is gone when
            // an animated hide ends, and tests it again at that time.
            plusIcon->Hide([button](GUIControl*) {
                if (button) button->gameObject()->SetActive(false);
            });
        };
        hideThenDeactivate(coinsLabelPlusIconControl.get(), coinsButton);
        hideThenDeactivate(gemsLabelPlusIconControl.get(), gemsButton);
    }
    // An empty name means that the entry has no icon of its own, so the sprite set before remains.
    if (!settings.backButtonIconSpriteName.empty() && backButtonIconSprite) {
        backButtonIconSprite->SetSprite(settings.backButtonIconSpriteName);
    }
    // An entry that asks for the back button is overruled while the ability tutorial is
    // unfinished. The immediate flag applies to showing as well as to hiding.
    UpdateControlVisibility(backButtonAppearControl.get(), settings.isBackButtonActive && IsAbilityTutorialFinished(),
                            settings.isHideImmediately);
}

void UniversalScreen::BackButton_OnClick() {
    // The cast sorts out screens that have no back action: a press then does nothing, the same as
    // when no screen is held.
    if (auto* back = dynamic_cast<IGUIScreenBackButton*>(appliedSettingsScreen.get())) back->ApplyBackAction();
}

void UniversalScreen::GUIScreen_OnShow(GUIScreen* screen) {
    // Flights still under way are ended when the menu is shown, and also when the leader board
    // hides.
    if (screen && screen->ScreenType() == GUIScreenType::Menu) DropFlyEffects();
}

void UniversalScreen::GUIScreen_OnHide(GUIScreen* screen) {
    if (!screen) return;
    if (screen->ScreenType() == GUIScreenType::LeaderBoard) DropFlyEffects();
    if (screen->ScreenType() == GUIScreenType::Roulette) DeactivateMiniHelp();
}

// Effects in flight are dropped, but what they carry is still paid: the
// league's gems ride on a flight that the results screen's hide cuts short.
void UniversalScreen::DropFlyEffects() {
    if (chestTransform) chestTransform->SetActive(false);
    std::vector<EffectMoveInfo> dropped;
    // The list is swapped out first because a callback may start a new flight. That flight lands
    // in the emptied member list, where it is not dropped and cannot upset this loop.
    dropped.swap(effectMoveInfos);
    // Newest first, the same direction in which UpdateFlyEffects walks the list.
    for (auto it = dropped.rbegin(); it != dropped.rend(); ++it) {
        // A flight cut short has its object destroyed at once, whereas the object of an arrived
        // one goes back to the pool after a delay.
        if (it->movingTransform) engine::Object::Destroy(it->movingTransform.get());
        // Runs the caller's callback and not finishCallback, so the reward is paid without the
        // arrival burst at the counter.
        RunFlyCallback(it->canSetCheckForCallback, it->callback);
    }
    if (showChestEffect) showChestEffect->Stop();
}

// [SECTION] Counters

void UniversalScreen::PlayCounterEffect(engine::Ref<ParticleSystemHandler>& effect, const char* name,
                                        const engine::Ref<engine::GameObject>& parent) {
    // The handler is made on first use and stored through the reference in the caller's member, so
    // later gains replay the same object.
    if (!effect) {
        effect =
            MakeEffect(name, engine::Vector3::zero(), parent ? parent->transform() : nullptr, TransformMode::Local);
    }
    // A burst that is still playing is not restarted, so gains in quick succession share one
    // effect.
    if (effect && !effect->IsAlive()) effect->Play(true);
}

void UniversalScreen::StatisticsManager_OnCoinsChanged(float, bool isAdded) {
    SetCoinsCount();
    // Spending updates the label without a burst. The flag is off while RunFlyCallback runs the
    // callback of a coin flight, which has just shown its arrival burst.
    if (isAdded && isMainCoinsEffectAvailable)
        PlayCounterEffect(coinsEffect, "FxCounterAdd", coinsEffectParentTransform);
}

void UniversalScreen::StatisticsManager_OnGemsChanged(float, bool isAdded) {
    SetGemsCount();
    // Gem flights do not ask for the burst to be held back, so a gem gain made on arrival plays
    // this one as well.
    if (isAdded && isMainGemsEffectAvailable) {
        PlayCounterEffect(gemsEffect, "FxCounterGemsAdd", gemsEffectParentTransform);
    }
}

void UniversalScreen::StatisticsManager_OnMatchesCountChanged(int) {
    // Brings in the counters that Show kept hidden before the first run; on later calls they
    // already report shown and nothing changes.
    UpdateControlVisibility(coinsLabelMoveControl.get(), true, false);
    UpdateControlVisibility(gemsLabelMoveControl.get(), true, false);
}

void UniversalScreen::ChestObstacle_OnChestOpened() {
    if (!chestTransform) return;
    if (!showChestEffect) {
        // The effect appears at its own anchor if one is set, otherwise at the chest icon. The
        // spot is chosen once, when the handler is made, and the handler is replayed for later
        // chests.
        const engine::Vector3 at = chestHideEffectParentTransform
                                       ? chestHideEffectParentTransform->transform()->position()
                                       : chestTransform->transform()->position();
        showChestEffect = MakeEffect("FxChestShow", at, chestTransform->transform(), TransformMode::World);
    }
    if (showChestEffect) showChestEffect->Play(true);
    chestTransform->SetActive(true);
}

// [SECTION] Fly effects

void UniversalScreen::PlayCoinsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback) {
    // The true keeps the counter's own burst back while the callback adds the coins.
    PlayFlyEffect(startPosition, duration, "FxCoinsFly", true, coinsEffectParentTransform.get(), std::move(callback));
}

void UniversalScreen::PlayGemsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback) {
    PlayFlyEffect(startPosition, duration, "FxGemsFly", false, gemsEffectParentTransform.get(), std::move(callback));
}

void UniversalScreen::PlayFlyEffect(engine::Vector3 startPosition, float duration, std::string_view particleSystemKey,
                                    bool canSetCheckForCallback, engine::GameObject* effectParentTransform,
                                    engine::Action<> callback) {
    // The start is converted to GUI space once, when the flight is queued, while the target's
    // position is read again on each update. Nothing moves and no callback runs until
    // UpdateFlyEffects reaches the entry.
    const engine::Vector3 start = GameWorldToGuiWorld(startPosition);
    ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist();
    ParticleSystemHandler* moving =
        effects ? effects->CreateSystem(particleSystemKey, true, start, engine::Quaternion::identity(), transform(),
                                        TransformMode::World)
                : nullptr;
    EffectMoveInfo info;
    // Without a particle system the flight is still queued with nothing to move, so the callback
    // runs after the same time.
    info.movingTransform = moving ? moving->gameObject() : nullptr;
    info.startPosition = start;
    info.finishTransform = effectParentTransform;
    info.totalDuration = duration;
    // Copied rather than moved, because the finish lambda below captures the callback too. This
    // copy is the one that DropFlyEffects runs.
    info.callback = callback;
    info.canSetCheckForCallback = canSetCheckForCallback;
    // The lambda holds a reference instead of a bare this and asks it for the screen on arrival;
    // if that gives null, nothing is done.
    engine::Ref<UniversalScreen> self(this);
    const engine::Ref<engine::GameObject> movingRef = info.movingTransform;
    const engine::Ref<engine::GameObject> parentRef(effectParentTransform);
    info.finishCallback = [self, movingRef, canSetCheckForCallback, parentRef, callback] {
        if (UniversalScreen* hud = self.get())
            hud->ArriveFlyEffect(movingRef, canSetCheckForCallback, parentRef, callback);
    };
    effectMoveInfos.push_back(std::move(info));
}

void UniversalScreen::ArriveFlyEffect(const engine::Ref<engine::GameObject>& moving, bool canSetCheckForCallback,
                                      const engine::Ref<engine::GameObject>& effectParent,
                                      const engine::Action<>& callback) {
    // One burst object serves coins and gems. It is made without a parent and moved under the
    // counter just reached, so an arrival during an earlier burst takes it away from the other
    // counter.
    if (!flyingCoinsEffect) {
        flyingCoinsEffect = MakeEffect("FxResultCounterAdd", engine::Vector3::zero(), nullptr, TransformMode::World);
    }
    if (flyingCoinsEffect) {
        if (effectParent) flyingCoinsEffect->transform()->SetParent(effectParent->transform(), false);
        // Reparenting with false keeps the local values, so the local position is set to zero to
        // put the burst on the counter's own origin.
        flyingCoinsEffect->transform()->SetLocalPosition(engine::Vector3::zero());
        flyingCoinsEffect->Play(true);
    }
    if (gemsIconScaleControl) gemsIconScaleControl->Show();
    RunFlyCallback(canSetCheckForCallback, callback);
    // The effect is stopped at once, but its object is returned to the pool later, by the delayed
    // call in UpdateFlyEffects.
    if (moving) {
        if (auto* handler = moving->GetComponent<ParticleSystemHandler>()) handler->Stop();
    }
}

void UniversalScreen::RunFlyCallback(bool canSetCheckForCallback, const engine::Action<>& callback) {
    // A coin increase made by the callback does not burst the counter as well.
    if (canSetCheckForCallback) isMainCoinsEffectAvailable = false;
    // An empty callback is allowed, for flights that carry nothing.
    if (callback) callback();
    if (canSetCheckForCallback) isMainCoinsEffectAvailable = true;
}

void UniversalScreen::UpdateFlyEffects(float deltaTime) {
    // Runs from the back, so that erasing entry i does not shift the lower ones still to be
    // visited.
    for (std::size_t i = effectMoveInfos.size(); i-- > 0;) {
        // A callback run in an earlier pass may have shortened the list, for instance through
        // DropFlyEffects, so the index is tested again before use.
        if (i >= effectMoveInfos.size()) continue;
        EffectMoveInfo& info = effectMoveInfos[i];
        info.currentDuration += deltaTime;
        // Progress from 0 to 1: 0.3 seconds into a flight of 1.2 gives 0.25. A duration of zero or
        // less counts as arrived on the first update, which also avoids the division.
        const float t =
            info.totalDuration > 0.0f ? std::clamp(info.currentDuration / info.totalDuration, 0.0f, 1.0f) : 1.0f;
        if (info.movingTransform) {
            // Reading the target on each update lets the flight follow a counter that moves. At t
            // 0.25 from x 0 to x 8 the object is at x 2. Without a target it stays at its start.
            const engine::Vector3 finish =
                info.finishTransform ? info.finishTransform->transform()->position() : info.startPosition;
            info.movingTransform->transform()->SetPosition(info.startPosition + (finish - info.startPosition) * t);
        }
        if (t < 1.0f) continue;
        // Copies are taken because info refers into the vector and is no longer valid after the
        // erase. Erasing before the call also means that a callback which drops all flights cannot
        // have this one paid twice.
        const engine::Action<> finished = info.finishCallback;
        const engine::Ref<engine::GameObject> moving = info.movingTransform;
        effectMoveInfos.erase(effectMoveInfos.begin() + static_cast<std::ptrdiff_t>(i));
        if (finished) finished();
        if (moving) {
            // The stopped effect gets this delay to run out before its object is reused. The
            // lambda tests the reference again, as the object may be gone by then.
            Modules::General::Scheduler::Instance()->CallMethodWithDelay(
                this,
                [moving] {
                    if (moving) Modules::General::Obsolete::ObjectPoolHelper::ReturnToPool(moving.get());
                },
                FLY_EFFECT_RETURN_TO_POOL_DELAY, false);
        }
    }
}

void UniversalScreen::Update() {
    // One delta serves all the steps of the frame. Flights go first, so whatever their callbacks
    // change is in place when the sky-diver, combo and banner steps run.
    const float deltaTime = engine::Time::deltaTime();
    UpdateFlyEffects(deltaTime);
    UpdateSkyDiver(deltaTime);
    UpdatePendingComboSound(deltaTime);
    UpdateCombo(deltaTime);
    UpdateAnnouncerPhase(deltaTime);
}
