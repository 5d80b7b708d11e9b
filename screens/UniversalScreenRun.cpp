// The run half of the always-present HUD: announcers, combo counter,
// collision labels, sky-diver timer and the tap-to-start help.
#include <cmath>

#include "audio/SoundsManager.h"
#include "flight/AudioManager.h"
#include "flight/CameraController.h"
#include "flight/Level.h"
#include "flight/LevelState.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "framework/pool/PoolManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/MissionType.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "progression/UpgradeManager.h"
#include "screens/ComboRewardControl.h"
#include "screens/GUIManager.h"
#include "screens/UniversalScreen.h"

namespace {

constexpr const char* kComboSound = "penguin_collision_positive";
constexpr const char* kSkyDiverBlockingSound = "penguin_ability_voltcape";
constexpr const char* kIdealKickSound = "bear_idle_ass";

// An empty key means the banner has no sound, and without an AudioManager the call does nothing,
// so callers pass their key unchecked.
void PlaySound(std::string_view key) {
    if (key.empty()) return;
    if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey(key);
}

// Both overloads accept a missing target, so the callers below pass optional controls and objects
// without testing them first.
void SetObjectActive(GUIControl* control, bool active) {
    if (control) control->gameObject()->SetActive(active);
}

void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

TutorialManager* Tutorials() { return TutorialManager::InstanceIfExist(); }

// A completion of one of the HUD's own controls. The controls live under the
// HUD and die with it, so the HUD outlives every call; a plain pointer keeps
// the callable small enough to need no heap in flight.
template <class F>
GUIControl::Callback HudCallback(F f) {
    // Each lambda type instantiates this template separately and so gets its own static. The
    // address of that static, not its value, is what tells one kind of callback from another.
    static const char key = 0;
    return GUIControl::Callback::Keyed(&key, &key, std::move(f));
}

Modules::General::Abstraction::IScheduler* Timer() { return Modules::General::Scheduler::Instance(); }

}  // namespace

// [SECTION] Announcers

UniversalScreen::AnnouncerInfo* UniversalScreen::CachedAnnouncerInfo(AnnouncerType type) {
    // The map is filled on first use and holds pointers into announcersControlsInfos, so that list
    // must not be resized or reordered afterwards. If two entries share a type, try_emplace keeps
    // the first one.
    if (!isAnnouncerInfosCached) {
        isAnnouncerInfosCached = true;
        for (AnnouncerControlInfo& entry : announcersControlsInfos)
            cachedAnnouncerInfos.try_emplace(entry.info.type, &entry.info);
    }
    auto it = cachedAnnouncerInfos.find(type);
    return it == cachedAnnouncerInfos.end() ? nullptr : it->second;
}

// Prepares a control's tweens for its next Show: the appearing half of a banner passes idleCurve,
// the leaving half passes finalCurve with no delay. ResetTween comes before the new duration and
// curve. An entry without a tween still takes the delay.
void UniversalScreen::SetTweensParams(GUIControl* control, const engine::AnimationCurve& curve, float duration,
                                      float showDelay) {
    if (!control) return;
    for (TweenData& data : control->tweensData) {
        data.showDelay = showDelay;
        if (!data.tween) continue;
        data.tween->ResetTween();
        data.tween->duration = duration;
        data.tween->animationCurve = curve;
        data.tween->SwitchOnCurve();
    }
}

// With no banner up, the request is queued and started at once by the last line. With one up, a
// lower priority is dropped, while an equal or higher one waits its turn or, for the same type,
// extends or repeats the banner. Combo is not queued behind another banner, because its number
// would be stale by then.
void UniversalScreen::ShowInGameAnnouncer(AnnouncerType type) {
    AnnouncerInfo* info = CachedAnnouncerInfo(type);
    if (!info) return;
    // The count is stored on the shared info before any decision, so it is updated even when the
    // request is then dropped.
    info->numberOfCollision = currentCollisionNumber;
    const bool isCombo = type == AnnouncerType::Combo;
    if (!isAnnouncerShowing) {
        announcerInfosQueue.push_back(info);
    } else if (lastAnnouncerInfo) {
        if (info->priority < lastAnnouncerInfo->priority) {
            // The request was refused, so the mark that UpdateCombo set just before calling is
            // taken back. The next change of the collision count can then ask again.
            if (isCombo) isComboAnnouncerShowed = false;
        } else {
            if (isCombo) {
                isComboAnnouncerShowed = false;
            } else if (type == lastAnnouncerInfo->type) {
                // Leaving: it shows once more; holding: the hold starts over.
                if (announcerPhase == AnnouncerPhase::Leaving) {
                    announcerInfosQueue.push_back(info);
                } else if (announcerPhase == AnnouncerPhase::Holding) {
                    currentDelayTime = 0.0f;
                }
            } else {
                announcerInfosQueue.push_back(info);
            }
            // A combo banner stays up for as long as isComboAnnouncerShowing is true. Clearing it
            // here lets UpdateAnnouncerPhase send that banner away, so the request just queued
            // gets its turn.
            isComboAnnouncerShowed = false;
            isComboAnnouncerShowing = false;
        }
    }
    // If an upgrade banner is up, it now ends like an ordinary one: FinishAnnouncer skips the
    // extra delay and the return of the mini help.
    isCurrentAnnouncerUpgradeAnnouncer = false;
    ShowAnnouncerQueue(announcerInfosQueue);
}

void UniversalScreen::ShowUpgradeAnnouncer(AnnouncerType type) {
    // Unlike in-game banners, an upgrade banner is not queued: while another is up, the request is
    // simply lost.
    if (isAnnouncerShowing) return;
    AnnouncerInfo* info = CachedAnnouncerInfo(type);
    if (!info) return;
    EnableMiniHelp(false, true);
    isCurrentAnnouncerUpgradeAnnouncer = true;
    ShowAnnouncerInternal(info);
}

void UniversalScreen::ShowAnnouncerQueue(std::deque<AnnouncerInfo*>& queue) {
    // Shows one banner at a time. FinishAnnouncer calls this again for the next entry, after it
    // has cleared isAnnouncerShowing.
    if (queue.empty() || isAnnouncerShowing) return;
    AnnouncerInfo* info = queue.front();
    queue.pop_front();
    ShowAnnouncerInternal(info);
}

void UniversalScreen::ShowAnnouncerInternal(AnnouncerInfo* info) {
    if (!info) return;
    isAnnouncerShowing = true;
    GUIControl* control = nullptr;
    for (AnnouncerControlInfo& entry : announcersControlsInfos) {
        // The match is by address, not by type, so info must point into announcersControlsInfos,
        // as the pointers from CachedAnnouncerInfo do.
        if (&entry.info != info) continue;
        control = entry.control.get();
        break;
    }
    if (!control) {
        CustomDebug::LogWarning(std::string("Cant find announcer control with type : ") +
                                std::string(engine::EnumToString(info->type)));
        // Nothing shows, so nothing may keep the next banners waiting.
        isAnnouncerShowing = false;
        return;
    }
    control->gameObject()->SetActive(true);
    if (info->isNeedCameraFade) {
        // The HUD passes itself as the holder of the fade; ReleaseLevelObjects later asks
        // IsFadeHeldBy(this) to know whether there is a fade to give back.
        if (CameraController* camera = CameraController::InstanceIfExist()) camera->ChangeFade(false, true, 0.2f, this);
    }
    lastAnnouncerTweens = control;
    SetTweensParams(control, idleCurve, info->initialDuration, info->announcerShowDelay);
    lastAnnouncerControl = control;
    lastAnnouncerInfo = info;
    // The hold state starts afresh for each banner. The combo flag is cleared here and set again
    // below only for a Combo banner, so one left over from an earlier banner cannot keep this one
    // on screen.
    isComboAnnouncerShowing = false;
    announcerPhase = AnnouncerPhase::Appearing;
    isDelayBetweenCurves = false;
    currentDelayTime = 0.0f;
    switch (info->type) {
        case AnnouncerType::SkyDiver:
            isSkyDiverAnnouncerShowing = true;
            numberAnnouncerTweens = announcerSkyDiverNumberControlInfo.control;
            SetTweensParams(numberAnnouncerTweens.get(), idleCurve,
                            announcerSkyDiverNumberControlInfo.info.initialDuration, announcerSkyDiverNumberShowDelay);
            // The sky-diver number starts together with its banner. Its digits follow from
            // UpdateSkyDiver, which writes them while isSkyDiverAnnouncerShowing is true.
            if (GUIControl* number = announcerSkyDiverNumberControlInfo.control.get()) {
                number->gameObject()->SetActive(true);
                number->Show();
            }
            break;
        case AnnouncerType::Combo:
            isComboAnnouncerShowing = true;
            numberAnnouncerTweens = announcerNumberControlInfo.control;
            // The combo number only gets its tween settings here. UpdateCombo activates it, sets
            // the digits and then shows it, so it does not appear with the digits of an earlier
            // combo.
            SetTweensParams(numberAnnouncerTweens.get(), idleCurve, announcerNumberControlInfo.info.initialDuration,
                            announcerNumberShowDelay);
            break;
        default:
            // SkyDiver and Combo do not reach this line: their sounds depend on chance, spacing or
            // delay and are started from UpdateSkyDiver and UpdatePendingComboSound.
            PlaySound(info->sound);
            break;
    }
    // Each shown banner takes a new serial, and its completion acts only while that serial is
    // current. If banner 4 is dropped, ReleaseLevelObjects moves the serial to 5, and a late
    // completion carrying 4 returns without touching the phase.
    const unsigned serial = ++announcerSerial;
    control->Show(HudCallback([this, serial](GUIControl*) {
        if (announcerSerial != serial || announcerPhase != AnnouncerPhase::Appearing) return;
        announcerPhase = AnnouncerPhase::Holding;
        isDelayBetweenCurves = true;
        // The best-score and league triggers switch the sky diver off; the next banner to finish
        // appearing, whatever its type, switches it on again.
        isSkyDiverAvailable = true;
    }));
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        // Announcer coins are doubled.
        if (info->reward > 0) statistics->AddCoins(2.0f * static_cast<float>(info->reward));
    }
}

// Plays the leaving half of the number that accompanies a SkyDiver or Combo banner, alongside the
// banner's own leaving show.
void UniversalScreen::ShowNumberLeaving(AnnouncerControlInfo& number, bool isSkyDiver) {
    GUIControl* control = number.control.get();
    if (!control) return;
    SetTweensParams(control, finalCurve, number.info.finalDuration, 0.0f);
    control->Show(HudCallback([this, isSkyDiver](GUIControl* shown) {
        // The same control serves the next banner of its type. If one has started while this show
        // was running, its flag is true again and the number must stay active.
        const bool again = isSkyDiver ? isSkyDiverAnnouncerShowing : isComboAnnouncerShowing;
        if (!again && shown) shown->gameObject()->SetActive(false);
    }));
}

void UniversalScreen::UpdateAnnouncerPhase(float deltaTime) {
    // isDelayBetweenCurves is true only between the end of appearing and the start of leaving, so
    // the timer below counts the hold alone.
    if (!isDelayBetweenCurves || !lastAnnouncerInfo) return;
    currentDelayTime += deltaTime;
    // The two flags keep a banner up past its middleDuration, but the time keeps counting. With a
    // middleDuration of 1.0 and a combo that lasts 3 seconds, the banner leaves on the first
    // update after the flag falls, not a second later.
    if (currentDelayTime <= lastAnnouncerInfo->middleDuration || isSkyDiverAnnouncerShowing ||
        isComboAnnouncerShowing) {
        return;
    }
    // One block: the leaving show starts once.
    isDelayBetweenCurves = false;
    announcerPhase = AnnouncerPhase::Leaving;
    SetTweensParams(lastAnnouncerTweens.get(), finalCurve, lastAnnouncerInfo->finalDuration, 0.0f);
    if (lastAnnouncerInfo->type == AnnouncerType::SkyDiver) {
        ShowNumberLeaving(announcerSkyDiverNumberControlInfo, true);
    } else if (lastAnnouncerInfo->type == AnnouncerType::Combo) {
        ShowNumberLeaving(announcerNumberControlInfo, false);
    }
    currentDelayTime = 0.0f;
    // Leaving belongs to the same banner, so the serial is read and not raised. The phase, already
    // set to Leaving, separates this completion from the appearing one.
    const unsigned serial = announcerSerial;
    if (GUIControl* control = lastAnnouncerControl.get()) {
        control->Show(HudCallback([this, serial](GUIControl*) { FinishAnnouncer(serial); }));
    } else {
        // With the control gone there is no show to wait for. Without this direct call
        // isAnnouncerShowing would stay true and block the banners that follow.
        FinishAnnouncer(serial);
    }
}

void UniversalScreen::FinishAnnouncer(unsigned serial) {
    // Lets through just the current banner, and just once, because the phase becomes Idle right
    // after this check.
    if (serial != announcerSerial || announcerPhase != AnnouncerPhase::Leaving) return;
    AnnouncerInfo* info = lastAnnouncerInfo;
    announcerPhase = AnnouncerPhase::Idle;
    if (isCurrentAnnouncerUpgradeAnnouncer) {
        // A timer may fire after the HUD is gone, unlike the completions of its own controls, so
        // the task holds a Ref and tests it before use.
        engine::Ref<UniversalScreen> self(this);
        // isAnnouncerShowing stays true through this delay, so no other banner can start between
        // the end of the upgrade banner and the return of the mini help.
        Timer()->CallMethodWithDelay(
            this,
            [self] {
                if (UniversalScreen* hud = self.get()) {
                    // The flag must fall before EnableMiniHelp, which starts the finger timer only
                    // when no banner is showing.
                    hud->isAnnouncerShowing = false;
                    hud->EnableMiniHelp(true, true);
                }
            },
            upgradesAnnouncersDelay, false);
    } else {
        isAnnouncerShowing = false;
    }
    // The fade is kept when the next banner in the queue needs it too, so the picture does not
    // brighten and darken again between the two.
    if (info && info->isNeedCameraFade &&
        (announcerInfosQueue.empty() || !announcerInfosQueue.front()->isNeedCameraFade)) {
        if (CameraController* camera = CameraController::InstanceIfExist())
            camera->ChangeFade(false, false, 0.5f, this);
    }
    lastAnnouncerTweens = nullptr;
    if (!announcerInfosQueue.empty()) {
        ShowAnnouncerQueue(announcerInfosQueue);
    } else {
        SetObjectActive(lastAnnouncerControl.get(), false);
        lastAnnouncerControl = nullptr;
        lastAnnouncerInfo = nullptr;
    }
}

void UniversalScreen::DeactivateAnnouncerControls() {
    // This switches off objects only. The phase, flags, serial and queue are left as they are; a
    // running banner is dropped by ReleaseLevelObjects.
    for (AnnouncerControlInfo& entry : announcersControlsInfos) SetObjectActive(entry.control.get(), false);
    SetObjectActive(announcerNumberControlInfo.control.get(), false);
    SetObjectActive(announcerSkyDiverNumberControlInfo.control.get(), false);
}

// [SECTION] Triggers

void UniversalScreen::BeatingCharacter_OnIdealKick() {
    // The banner may be dropped or have to wait, but the kick sound below plays either way.
    ShowInGameAnnouncer(AnnouncerType::AmazingKick);
    PlaySound(kIdealKickSound);
}

void UniversalScreen::BeatingCharacter_OnNotIdealKick() {
    // With a chance of 0.3, a draw of 0.29 goes on and 0.3 does not, so a chance of 0 shows
    // nothing.
    if (engine::Random::value() >= startGameAnnouncerShowChance) return;
    TutorialManager* tutorials = Tutorials();
    if ((tutorials && tutorials->IsHitTutorialActive()) || startGameAnnouncersType.empty()) return;
    const int count = static_cast<int>(startGameAnnouncersType.size());
    // This relies on Range leaving out its upper bound, since count itself is not a valid index.
    ShowInGameAnnouncer(startGameAnnouncersType[static_cast<std::size_t>(engine::Random::Range(0, count))]);
}

void UniversalScreen::UpgradeManager_OnUpgradeLeveledUp(UpgradeType type) {
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    if (!upgrades || upgradesAnnouncersType.empty()) return;
    const auto& order = upgrades->MenuUpgradesOrder();
    // An upgrade that is not part of the menu order gets no banner.
    if (std::find(order.begin(), order.end(), type) == order.end()) return;
    const int count = static_cast<int>(upgradesAnnouncersType.size());
    ShowUpgradeAnnouncer(upgradesAnnouncersType[static_cast<std::size_t>(engine::Random::Range(0, count))]);
}

void UniversalScreen::Level_OnBestScoreLineReached() {
    // UpdateSkyDiver now treats the character as not above the screen and clears the sky-diver
    // flags. A held SkyDiver banner can then leave and make room for this one.
    isSkyDiverAvailable = false;
    ShowInGameAnnouncer(AnnouncerType::HighScore);
}

void UniversalScreen::Level_OnLeagueLineReached() {
    isSkyDiverAvailable = false;
    ShowInGameAnnouncer(AnnouncerType::NewLeague);
}

// The second argument is false because no upgrade banner precedes this: the help shows at once
// instead of after the extra delay.
void UniversalScreen::TutorialManager_OnUpgradeTutorialFinished() { EnableMiniHelp(true, false); }

// [SECTION] Combo counter

void UniversalScreen::SetDigit(engine::BaseSprite* sprite, int value) {
    // The first entry with this value wins. A value without an entry, or with an empty sprite
    // name, leaves the sprite as it was.
    if (!sprite) return;
    for (const NumberSpriteInfo& digit : combosSpritesInfos) {
        if (digit.value != value) continue;
        if (!digit.name.empty()) sprite->SetSprite(digit.name);
        return;
    }
}

// Compares the collision count with the one seen on the previous flying update. An unchanged count
// runs the timeout, a changed count above the minimum shows or refreshes the combo, and a changed
// count at or below it ends the combo. With minCollisionNumber at 2, the third collision is the
// first to show.
void UniversalScreen::UpdateCombo(float deltaTime) {
    if (currentLevelState != LevelState::Flying) return;
    currentTimeBetweenComboAudio += deltaTime;
    const int n = currentCollisionNumber;
    if (lastComboValue == n) {
        // After this long without a new collision the flags fall: UpdateAnnouncerPhase may then
        // let the banner go, and the next collision asks for a new one.
        if (currentComboTime >= TIME_BETWEEN_COMBO_ANNOUNCERS) {
            isComboAnnouncerShowed = false;
            isComboAnnouncerShowing = false;
            currentComboTime = 0.0f;
        } else {
            currentComboTime += deltaTime;
        }
    } else if (n > minCollisionNumber) {
        AnnouncerInfo* combo = nullptr;
        for (AnnouncerControlInfo& entry : announcersControlsInfos) {
            if (entry.info.type != AnnouncerType::Combo) continue;
            combo = &entry.info;
            break;
        }
        if (combo) combo->numberOfCollision = n;
        bool isRequestedNow = false;
        // The banner has already been requested and not refused, so a further collision only
        // restarts the shake. HideImmediately first makes Show begin from the hidden state even if
        // the last shake is still running.
        if (isComboAnnouncerShowed) {
            if (shakeComboGuiControl) {
                shakeComboGuiControl->HideImmediately();
                shakeComboGuiControl->Show();
            }
        } else {
            // Must be set before the call: ShowInGameAnnouncer clears it again when another banner
            // is in the way, and setting it afterwards would hide that refusal.
            isComboAnnouncerShowed = true;
            isRequestedNow = true;
            ShowInGameAnnouncer(AnnouncerType::Combo);
        }
        currentComboTime = 0.0f;
        // Both flags are true only if the request was accepted and the combo banner is really up,
        // so neither the sound nor the digits are touched behind another banner.
        if (isComboAnnouncerShowing && isComboAnnouncerShowed) {
            // With collisionsCountBetweenSound at 5 the sound is due at counts 5, 10 and 15,
            // provided timeBetweenComboAudio has passed since the last one. The test for a
            // positive value also prevents a modulo by zero.
            if (collisionsCountBetweenSound > 0 && n % collisionsCountBetweenSound == 0 &&
                currentTimeBetweenComboAudio >= timeBetweenComboAudio) {
                // Played from Update after the banner's delay: a timer task a
                // contact would allocate in flight.
                pendingComboSoundDelay = combo ? combo->announcerShowDelay : 0.0f;
                currentTimeBetweenComboAudio = 0.0f;
            }
            GUIControl* number = announcerNumberControlInfo.control.get();
            // Awake before its digits are set.
            if (isRequestedNow && number) number->gameObject()->SetActive(true);
            engine::BaseSprite* first = announcerFirstNumberSprite.get();
            engine::BaseSprite* second = announcerSecondNumberSprite.get();
            // Above the maximum a single x sprite stands in for the number, and the second sprite
            // is switched off.
            if (n > maxCollisionNumber) {
                if (first && !xSpriteName.empty()) first->SetSprite(xSpriteName);
                if (second && !xSpriteName.empty()) second->SetSprite(xSpriteName);
                if (second) second->gameObject()->SetActive(false);
            } else if (n < MINIMUM_TWO_DIGIT_NUMBER) {
                SetDigit(first, n);
                if (second) second->gameObject()->SetActive(false);
            } else {
                // For a count of 37 this gives 3 and 7. The split works up to 99, so
                // maxCollisionNumber should not exceed that.
                SetDigit(first, n / 10);
                SetDigit(second, n % 10);
                if (second) second->gameObject()->SetActive(true);
            }
            if (isRequestedNow && number) number->Show();
        }
    } else {
        isComboAnnouncerShowed = false;
        isComboAnnouncerShowing = false;
    }
    lastComboValue = currentCollisionNumber;
}

void UniversalScreen::UpdatePendingComboSound(float deltaTime) {
    // A negative delay means that no sound is pending. Counting down below zero both fires the
    // sound and returns to that state, so each request plays at most once.
    if (pendingComboSoundDelay < 0.0f) return;
    pendingComboSoundDelay -= deltaTime;
    if (pendingComboSoundDelay >= 0.0f) return;
    // If the sound is still playing, this one is skipped, not postponed.
    if (!SoundsManager::IsPlaying(kComboSound)) PlaySound(kComboSound);
}

// [SECTION] Collision labels

Modules::General::Obsolete::ObjectPool* UniversalScreen::ComboRewardControlPool() {
    // The pool is looked up on first need and then kept. If the prefab does not load, nothing is
    // stored and the next label tries again, so callers must be ready for null.
    if (!comboRewardControlPool && !comboRewardControlPrefab.empty()) {
        if (engine::Object* asset = comboRewardControlPrefab.Get()) {
            comboRewardControlPool = Modules::General::Obsolete::PoolManager::Instance()->PoolForObject(asset);
        }
    }
    return comboRewardControlPool.get();
}

void UniversalScreen::Level_OnCollisionWithObstacle(int numberCollision, engine::Vector3 collisionPoint) {
    // A label appears only when the count rises. A repeated or lower value, such as a reset to 0,
    // is just stored for UpdateCombo to read.
    if (numberCollision > currentCollisionNumber) ShowCollisionLabel(numberCollision, collisionPoint);
    currentCollisionNumber = numberCollision;
}

void UniversalScreen::ShowCollisionLabel(int comboCount, engine::Vector3 collisionPoint) {
    CameraController* cameras = CameraController::InstanceIfExist();
    engine::Camera* camera = cameras && cameras->mainCamera ? cameras->mainCamera->screenCamera() : nullptr;
    // The contact point goes from the world to the screen through the flight camera, then to the
    // GUI world and into the HUD's local space. Without a camera it is used as if it were already
    // a screen point.
    const engine::Vector3 screen = camera ? camera->WorldToScreenPoint(collisionPoint) : collisionPoint;
    const engine::Vector3 local = transform()->InverseTransformPoint(GUIManager::ScreenToWorldPoint(screen));
    Modules::General::Obsolete::ObjectPool* pool = ComboRewardControlPool();
    if (!pool) return;
    engine::GameObject* object = pool->Pop();
    if (!object) return;
    auto* label = object->GetComponent<ComboRewardControl>();
    if (!label) {
        // An object without the label component goes straight back, or the pool would lose it.
        Modules::General::Obsolete::ObjectPoolHelper::ReturnToPool(object);
        return;
    }
    object->transform()->SetParent(transform(), false);
    object->transform()->SetLocalPosition(engine::Vector3::zero());
    // The label is listed before Show, so that its completion finds it in the list even if it runs
    // at once, and so that ReleaseLevelObjects can reclaim it.
    comboRewardControls.emplace_back(object);
    label->Initilize(comboCount, local);
    // A label that returns itself leaves the run's list first.
    if (!labelShownCallback) {
        // The callback is built once and shared by all labels. That works because it identifies
        // the label from its argument and captures nothing but the HUD.
        labelShownCallback = HudCallback([this](GUIControl* shown) {
            if (shown) TakeOutLabel(shown->gameObject());
        });
    }
    label->Show(labelShownCallback);
}

// Only forgets the label and returns nothing to the pool. A finished label left in the list would
// be handed back a second time by ReleaseLevelObjects.
void UniversalScreen::TakeOutLabel(const engine::GameObject* label) {
    std::erase_if(comboRewardControls, [&](const engine::Ref<engine::GameObject>& o) { return o.get() == label; });
}

// [SECTION] Sky diver

UniversalScreen::SkyDiverDigits UniversalScreen::SkyDiverDigitsOf(float time, float minTime, float middleTime,
                                                                  float maxTime) {
    // Hundredths once, so float noise cannot change a digit.
    const long h = std::lround(static_cast<double>(time) * 100.0);
    // The limits are rounded to hundredths as well, so whole numbers are compared: a time of
    // 10.004 is not over a limit of 10, as both become 1000.
    const auto over = [h](float seconds) { return h > std::lround(static_cast<double>(seconds) * 100.0); };
    SkyDiverDigits result;
    // Four digits hold up to 99.99 and three up to 9.99.
    if (over(maxTime) || h >= 10000) {
        result.layout = SkyDiverDigits::Layout::Double;
        // A digit of -1 tells SetSkyDiverDigits to draw the x sprite.
        for (int& d : result.digits) d = -1;
    } else if (over(middleTime) || h >= 1000) {
        result.layout = SkyDiverDigits::Layout::Double;
        // A time of 12.34 becomes 1234 and yields 1, 2, 3, 4. If middleTime is below 10, a time
        // such as 7.05 gets a leading zero: 0, 7, 0, 5.
        result.digits[0] = static_cast<int>(h / 1000 % 10);
        result.digits[1] = static_cast<int>(h / 100 % 10);
        result.digits[2] = static_cast<int>(h / 10 % 10);
        result.digits[3] = static_cast<int>(h % 10);
    } else if (over(minTime)) {
        result.layout = SkyDiverDigits::Layout::Single;
        // A time of 3.456 is rounded to 346 and yields 3, 4, 6. The fourth digit is not set, and
        // the single layout has no sprite for it.
        result.digits[0] = static_cast<int>(h / 100 % 10);
        result.digits[1] = static_cast<int>(h / 10 % 10);
        result.digits[2] = static_cast<int>(h % 10);
    }
    return result;
}

void UniversalScreen::SetSkyDiverDigits(float time) {
    const SkyDiverDigits look = SkyDiverDigitsOf(time, minSkyDiverTime, middleSkyDiverTime, maxSkyDiverTime);
    // Up to minSkyDiverTime there is nothing to draw, and the layouts and sprites stay as they
    // were.
    if (look.layout == SkyDiverDigits::Layout::None) return;
    const bool isDouble = look.layout == SkyDiverDigits::Layout::Double;
    SetObjectActive(singleNumberSkyDiverLayouter, !isDouble);
    SetObjectActive(doubleNumberSkyDiverLayouter, isDouble);
    engine::BaseSprite* doubles[] = {firstDoubleSkyDiverNumberSprite.get(), secondDoubleSkyDiverNumberSprite.get(),
                                     thirdDoubleSkyDiverNumberSprite.get(), fourthDoubleSkyDiverNumberSprite.get()};
    // The null in fourth place lets both layouts share the loop of four below, which skips missing
    // sprites.
    engine::BaseSprite* singles[] = {firstSingleSkyDiverNumberSprite.get(), secondSingleSkyDiverNumberSprite.get(),
                                     thirdSinglekyDiverNumberSprite.get(), nullptr};
    engine::BaseSprite** sprites = isDouble ? doubles : singles;
    for (int i = 0; i < 4; ++i) {
        if (!sprites[i]) continue;
        if (look.digits[i] < 0) {
            if (!xSpriteName.empty()) sprites[i]->SetSprite(xSpriteName);
        } else {
            SetDigit(sprites[i], look.digits[i]);
        }
    }
}

// Times how long the character stays above the screen. The first branch runs the timer, the one
// request for a banner, the sound and the digits; the second closes the stretch once the character
// is back in view or the sky diver has been switched off.
void UniversalScreen::UpdateSkyDiver(float deltaTime) {
    if (currentLevelState != LevelState::Flying) return;
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    Level* level = levels ? levels->CurrentLevel() : nullptr;
    CameraController* cameras = CameraController::InstanceIfExist();
    bool isAbove = false;
    if (isSkyDiverAvailable && level && cameras) {
        const float cameraY =
            cameras->mainCamera ? cameras->mainCamera->transform()->position().y : cameras->transform()->position().y;
        // With the camera at height 10 and a screen size of 20, the character counts as above from
        // just over 30.
        isAbove = level->CurrentFlyingCharacterPosition().y > cameraY + CameraController::ScreenSizeInWorld().y;
    }
    MissionsManager* missions = MissionsManager::InstanceIfExist();
    if (isAbove) {
        const float t0 = currentSkyDiverTime;
        currentSkyDiverTime += deltaTime;
        // The test uses the time before this frame was added. With a delay of 0.5, a frame that
        // goes from 0.45 to 0.55 does not ask yet; the next one does.
        if (t0 >= skyDiverAppearanceDelay && !isSkyDiverAnnouncerShowed) {
            ShowInGameAnnouncer(AnnouncerType::SkyDiver);
            // Set whether or not the banner was accepted, so a stretch makes one request and earns
            // this mission progress once.
            isSkyDiverAnnouncerShowed = true;
            if (missions) missions->AddMissionProgress(MissionType::IBelieveICanFly, 1.0f);
        }
        // A queued banner sets isSkyDiverAnnouncerShowing only when it starts. Until then the time
        // runs on without sound or digits.
        if (!isSkyDiverAnnouncerShowed || !isSkyDiverAnnouncerShowing) return;
        if (currentSkyDiverTime > delayBeforeSkyDiverSound && !isSkyDiverSoundTriedToPlay &&
            !SoundsManager::IsPlaying(kSkyDiverBlockingSound)) {
            // Marked before the draw, so chance decides once per stretch and not on each frame.
            // While the blocking sound plays the attempt is put off, not used up.
            isSkyDiverSoundTriedToPlay = true;
            if (engine::Random::value() <= skyDiverSoundPlayChance && lastAnnouncerInfo) {
                PlaySound(lastAnnouncerInfo->sound);
            }
        }
        SetSkyDiverDigits(currentSkyDiverTime);
    } else if (isSkyDiverAnnouncerShowed || isSkyDiverAnnouncerShowing) {
        // The mission receives the length of the whole stretch, so this must come before the time
        // is reset.
        if (missions) missions->AddMissionProgress(MissionType::Zephyrkin, currentSkyDiverTime);
        currentSkyDiverTime = 0.0f;
        isSkyDiverAnnouncerShowed = false;
        isSkyDiverAnnouncerShowing = false;
        isSkyDiverSoundTriedToPlay = false;
    }
}

// [SECTION] Mini help

void UniversalScreen::ShowMiniHelpNow() {
    GUIControl* help = miniHelpControlInfo.Control();
    if (help) {
        help->gameObject()->SetActive(true);
        help->ShowImmediately();
    }
    if (TutorialManager* tutorials = Tutorials()) {
        miniHelpControlInfo.InitializeOffsetCellPosition(tutorials->MiniHelpPosition());
    }
    // Listeners are told even when there is no help control to show.
    OnTapToStartVisibilityChanged().Invoke(true);
}

// Hiding acts at once, and the second argument plays no part in it. Showing either happens at once
// or, after an upgrade banner, through a delayed task that checks the situation again.
void UniversalScreen::EnableMiniHelp(bool isEnabled, bool isAfterUpgradeAnnouncer) {
    GUIControl* help = miniHelpControlInfo.Control();
    if (!isEnabled) {
        // Help that is already hidden raises no event, so repeated calls across level states do
        // not notify listeners again.
        if (!help || help->IsHidden()) return;
        help->Hide();
        OnTapToStartVisibilityChanged().Invoke(false);
        return;
    }
    // The finger is switched off first and comes back through its own timer, later than the help
    // text.
    SetObjectActive(fingerAnimation, false);
    engine::Ref<UniversalScreen> self(this);
    if (!isAnnouncerShowing) {
        Timer()->CallMethodWithDelay(
            this,
            [self] {
                if (self) SetObjectActive(self->fingerAnimation, true);
            },
            delayBeforeFingerAppear, false);
    }
    if (!isAfterUpgradeAnnouncer) {
        ShowMiniHelpNow();
        return;
    }
    Timer()->CallMethodWithDelay(
        this,
        [self] {
            UniversalScreen* hud = self.get();
            // The situation may have changed during the delay. With a new banner up or the kick
            // awaited, the help is given up and not tried again from here.
            if (!hud || hud->isAnnouncerShowing || hud->currentLevelState == LevelState::WaitingKick) return;
            hud->ShowMiniHelpNow();
        },
        TAP_TO_START_AFTER_UPGRADE_ANNOUNCER_DELAY, false);
}

void UniversalScreen::DeactivateMiniHelp() {
    // Switches the object off without a hiding show and, unlike EnableMiniHelp, notifies listeners
    // even if the help was already hidden.
    if (GUIControl* help = miniHelpControlInfo.Control()) help->gameObject()->SetActive(false);
    OnTapToStartVisibilityChanged().Invoke(false);
}

// [SECTION] Level states

void UniversalScreen::ApplyMiniHelpRule() {
    // The rule starts from hidden help, whatever an earlier state left on screen, and each branch
    // below decides only whether and when to show it.
    if (GUIControl* help = miniHelpControlInfo.Control()) help->HideImmediately();
    OnTapToStartVisibilityChanged().Invoke(false);
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    TutorialManager* tutorials = Tutorials();
    const bool isUpgradeTutorialActive = tutorials && tutorials->IsUpgradeTutorialActive();
    const int matches = statistics ? statistics->MatchesCount() : 0;
    // With a threshold of 3, players with 0, 1 or 2 matches see the help at once and later ones
    // after a delay. Missing statistics count as 0 matches. During the upgrade tutorial the help
    // stays hidden until TutorialManager_OnUpgradeTutorialFinished brings it back.
    if (matches < matchesCountBeforeMiniHelpAppear) {
        EnableMiniHelp(!isUpgradeTutorialActive, false);
    } else if (isUpgradeTutorialActive) {
        EnableMiniHelp(false, false);
    } else {
        engine::Ref<UniversalScreen> self(this);
        Timer()->CallMethodWithDelay(
            this,
            [self] {
                // A tap within the delay has started the run: the hint would
                // stand over the flight and the results.
                if (self && (self->currentLevelState == LevelState::MainMenu ||
                             self->currentLevelState == LevelState::WaitingJump))
                    self->EnableMiniHelp(true, false);
            },
            delayBeforeAnimationAppear, false);
    }
}

void UniversalScreen::ReleaseLevelObjects() {
    // A dropped banner gives back the fade it held, or the course stays dark.
    if (CameraController* camera = CameraController::InstanceIfExist(); camera && camera->IsFadeHeldBy(this))
        camera->ChangeFade(false, false, 0.5f, this);
    // Cuts the current banner short without its leaving show. FinishAnnouncer does not run for it,
    // so the flags, phase and number are put right here.
    if (lastAnnouncerInfo && lastAnnouncerControl) {
        isCurrentAnnouncerUpgradeAnnouncer = false;
        isAnnouncerShowing = false;
        lastAnnouncerControl->gameObject()->SetActive(false);
        if (lastAnnouncerInfo->type == AnnouncerType::SkyDiver) {
            SetObjectActive(announcerSkyDiverNumberControlInfo.control.get(), false);
        } else if (lastAnnouncerInfo->type == AnnouncerType::Combo) {
            SetObjectActive(announcerNumberControlInfo.control.get(), false);
        }
        isDelayBetweenCurves = false;
        // A completion of the dropped banner must not act on the next one.
        ++announcerSerial;
        announcerPhase = AnnouncerPhase::Idle;
    }
    isComboAnnouncerShowed = false;
    isComboAnnouncerShowing = false;
    // Only labels still out go back, their shows stopped first, so a late
    // completion cannot hand back the object in its next use.
    // Both lists keep their storage from run to run.
    releasingLabels.swap(comboRewardControls);
    // The loop walks the swapped-out list, so if stopping a show runs its completion, TakeOutLabel
    // edits comboRewardControls and not the list being walked.
    for (const engine::Ref<engine::GameObject>& object : releasingLabels) {
        if (!object) continue;
        if (auto* label = object->GetComponent<ComboRewardControl>()) label->CancelShow();
        Modules::General::Obsolete::ObjectPoolHelper::ReturnToPool(object.get());
    }
    releasingLabels.clear();
}

void UniversalScreen::Level_OnLevelStateChanged(LevelState state, engine::Vector3) {
    switch (state) {
        case LevelState::MainMenu:
            ApplyMiniHelpRule();
            ReleaseLevelObjects();
            break;
        case LevelState::WaitingJump:
            // Coming from the main menu, the rule has already been applied and its delay may be
            // running; applying it again would hide the help and start over.
            if (currentLevelState != LevelState::MainMenu) ApplyMiniHelpRule();
            ReleaseLevelObjects();
            break;
        case LevelState::WaitingKick:
            EnableMiniHelp(false, false);
            ReleaseLevelObjects();
            break;
        case LevelState::Flying:
        case LevelState::WhackAMole:
            // Nothing is released here, so a banner raised by the kick carries on into the flight.
            EnableMiniHelp(false, false);
            break;
        case LevelState::Finish:
            ReleaseLevelObjects();
            break;
        default:
            break;
    }
    // Stored last, because the WaitingJump case still needs the previous state. The Update methods
    // and delayed tasks read the new one from here on.
    currentLevelState = state;
}
