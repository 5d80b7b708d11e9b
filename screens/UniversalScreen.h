/*
 * Declares the HUD screen, which joins two halves in one object: counters, back button and flights
 * on one side, banners, combo and sky-diver timer on the other, with Update driving both. The
 * public fields are handed to a visitor under their names, while the private members hold run-time
 * state that does not go through it. Events reach the screen through the handlers, which OnEnable
 * binds and OnDisable unbinds. Banner settings travel as bare AnnouncerInfo pointers in the queue,
 * the cache and the last shown banner, so what they point to has to outlive all three.
 */
#pragma once
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/layout/GUILayouter.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/input/UIItem.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"
#include "platform/sprites/BaseSprite.h"
#include "progression/UpgradeType.h"
#include "screens/AnnouncerType.h"
#include "screens/GUIScreen.h"
#include "screens/TweensControlInfo.h"

class ComboRewardControl;
namespace Modules::General::Obsolete {
class ObjectPool;
}
class ParticleSystemHandler;
// The underlying type is spelled out so that the enum can be used by value below, as a parameter
// and as a member, without its list of values. It has to match the full definition.
enum class LevelState : int;
namespace engine {
class SkeletonAnimation;
}

// The always-present HUD over every screen: the coin and gem counters with
// their effects, the back button, the chest icon of a run, and per showing
// screen its own look of those (the settings list). Other screens fly coins
// or gems into the counters through it.
class UniversalScreen : public GUIScreen {
public:
    // Seconds between a flight's arrival and the return of its object to the pool, so that the
    // stopped effect can run out.
    static constexpr float FLY_EFFECT_RETURN_TO_POOL_DELAY = 2.0f;

    // What the HUD looks like while one type of screen is up. GUIScreen_OnShowStart picks the
    // entry and ApplySettings carries it out.
    struct CoinsScreenChangeSettings {
        GUIScreenType screenType = GUIScreenType::None;
        // A request, not a guarantee: the button also needs the ability tutorial to be finished.
        bool isBackButtonActive = true;
        // Empty leaves the present icon in place.
        std::string backButtonIconSpriteName;
        bool isCoinsButtonAvailable = true;
        // Used as the immediate flag for the back button whether it is being hidden or shown.
        bool isHideImmediately = true;

        template <class V>
        void Fields(V& v) {
            v("screenType", screenType);
            v("isBackButtonActive", isBackButtonActive);
            v("backButtonIconSpriteName", backButtonIconSpriteName);
            v("isCoinsButtonAvailable", isCoinsButtonAvailable);
            v("isHideImmediately", isHideImmediately);
        }
    };

    // One flight into a counter. UpdateFlyEffects advances it and erases it on arrival;
    // DropFlyEffects can end it earlier.
    struct EffectMoveInfo {
        // Null if no particle system could be made; the flight still takes its time and pays its
        // callback.
        engine::Ref<engine::GameObject> movingTransform;
        // In the GUI's world space, already converted from the game world.
        engine::Vector3 startPosition;
        // Its position is read on each update, so it may move during the flight. When null, the
        // moving object stays at the start.
        engine::Ref<engine::GameObject> finishTransform;
        // Seconds flown so far. It can pass totalDuration on the last update, as only the progress
        // worked out from it is clamped.
        float currentDuration = 0.0f;
        // Zero or less means arrival on the first update.
        float totalDuration = 0.0f;
        // Plays the arrival burst and then runs the caller's callback. A flight ends through this
        // or through the plain callback, not through both, so the reward is paid once.
        engine::Action<> finishCallback;
        // The caller's own callback, also run when the flight is dropped.
        engine::Action<> callback;
        // True for coins and false for gems: holds back the coin counter's own burst while the
        // callback runs.
        bool canSetCheckForCallback = false;
    };

    // Ties a sprite name to a number; combosSpritesInfos is a list of these pairs.
    struct NumberSpriteInfo {
        std::string name;
        int value = 0;

        template <class V>
        void Fields(V& v) {
            v("name", name);
            v("value", value);
        }
    };

    // One banner's settings.
    struct AnnouncerInfo {
        AnnouncerType type = AnnouncerType::None;
        // Hide reads this from the last shown banner to decide whether the camera's fade has to be
        // changed back.
        bool isNeedCameraFade = false;
        int priority = 0;
        float announcerShowDelay = 0.1f;
        float initialDuration = 0.3f;
        float middleDuration = 1.0f;
        float finalDuration = 0.3f;
        int reward = 0;
        std::string sound;
        int numberOfCollision = 0;

        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("isNeedCameraFade", isNeedCameraFade);
            v("priority", priority);
            v("announcerShowDelay", announcerShowDelay);
            v("initialDuration", initialDuration);
            v("middleDuration", middleDuration);
            v("finalDuration", finalDuration);
            v("reward", reward);
            v("sound", sound);
            v("numberOfCollision", numberOfCollision);
        }
    };

    // Keeps a banner's settings together with the control that shows it. The list below holds such
    // pairs, and the collision number and the sky-diver number each have one of their own.
    struct AnnouncerControlInfo {
        AnnouncerInfo info;
        engine::Ref<GUIControl> control;

        template <class V>
        void Fields(V& v) {
            v("info", info);
            v("control", control);
        }
    };

    // Types are equal by value; the hash is the value.
    struct AnnouncerTypeComparer {
        // One type serves the cache both as equality and as hash; the two operators are told apart
        // by their number of arguments.
        bool operator()(AnnouncerType a, AnnouncerType b) const { return static_cast<int>(a) == static_cast<int>(b); }
        // Going through int, a negative value becomes a very large size_t, which still works as a
        // hash.
        std::size_t operator()(AnnouncerType type) const { return static_cast<std::size_t>(static_cast<int>(type)); }
    };

    // Where the shown banner is in its three phases.
    enum class AnnouncerPhase { Idle, Appearing, Holding, Leaving };

    static constexpr float TIME_BETWEEN_COMBO_ANNOUNCERS = 2.0f;
    static constexpr float TAP_TO_START_AFTER_UPGRADE_ANNOUNCER_DELAY = 0.3f;
    // The first number that needs a second digit: 9 fits one sprite, 10 needs two.
    static constexpr int MINIMUM_TWO_DIGIT_NUMBER = 10;

    // Searched from the front, so the order matters if a screen type is listed twice.
    std::vector<CoinsScreenChangeSettings> changeSettings;
    engine::Ref<engine::UIItem> backButton;
    engine::Ref<engine::BaseSprite> backButtonIconSprite;
    // This control, its duration and its curve form a set, as do the similar groups that follow.
    // Show hands each set to ApplyControlSettings, which overwrites the duration and curve that
    // the control's tweens had.
    engine::Ref<GUIControl> backButtonIconControl;
    float backButtonIconControlDuration = 0.2f;
    // Each curve member starts as its own copy of the default ramp, so changing one leaves the
    // others alone.
    engine::AnimationCurve backButtonIconControlCurve{DefaultCurve()};
    // Shows and hides the back button as a whole; Show and ApplySettings both tie it to the
    // ability tutorial.
    engine::Ref<GUIControl> backButtonAppearControl;
    float backButtonAppearControlDuration = 0.2f;
    engine::AnimationCurve backButtonAppearControlCurve{DefaultCurve()};
    // Hidden by Show while no run has been counted, then brought in when the number of matches
    // changes. The gem counter's move control is treated the same way.
    engine::Ref<GUIControl> coinsLabelMoveControl;
    float coinsLabelMoveControlDuration = 0.3f;
    engine::AnimationCurve coinsLabelMoveControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> coinsLabelPlusIconControl;
    float coinsLabelPlusIconControlDuration = 0.2f;
    engine::AnimationCurve coinsLabelPlusIconControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> coinsIconScaleControl;
    float coinsIconScaleControlDuration = 0.15f;
    engine::AnimationCurve coinsIconScaleControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsLabelMoveControl;
    float gemsLabelMoveControlDuration = 0.3f;
    engine::AnimationCurve gemsLabelMoveControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsLabelPlusIconControl;
    float gemsLabelPlusIconControlDuration = 0.2f;
    engine::AnimationCurve gemsLabelPlusIconControlCurve{DefaultCurve()};
    engine::Ref<GUIControl> gemsIconScaleControl;
    float gemsIconScaleControlDuration = 0.15f;
    engine::AnimationCurve gemsIconScaleControlCurve{DefaultCurve()};
    engine::Ref<engine::UIItem> coinsButton;
    engine::Ref<engine::UIItem> gemsButton;
    engine::Ref<SpriteTextMesh> coinsLabel;
    engine::Ref<SpriteTextMesh> gemsLabel;
    // Has two uses: the parent of the counter's burst and the point that coin flights head for.
    // The gem member below works the same way for gems.
    engine::Ref<engine::GameObject> coinsEffectParentTransform;
    engine::Ref<engine::GameObject> gemsEffectParentTransform;
    // Set to size zero by each Show.
    engine::Ref<GUILayoutCell> underChestFixedCell;
    engine::Ref<GUILayouter> underChestFixedCellParentLayouter;
    // Turned off on each activation and when flights are dropped, turned on when a chest is
    // opened. While it is not set, an opened chest has no effect on the HUD.
    engine::Ref<engine::GameObject> chestTransform;
    // Optional place for the chest effect; without it the effect appears at the chest icon itself.
    engine::Ref<engine::GameObject> chestHideEffectParentTransform;
    std::vector<NumberSpriteInfo> combosSpritesInfos;

    std::vector<AnnouncerControlInfo> announcersControlsInfos;
    engine::AnimationCurve idleCurve{DefaultCurve()};
    // The reverse of the default ramp: it falls from 1 at time 0 to 0 at time 1. The slopes
    // between the keys are -1, equal to the drop itself, so the line is straight and time 0.25
    // gives 0.75.
    engine::AnimationCurve finalCurve{{engine::Keyframe(0, 1, 0, -1), engine::Keyframe(1, 0, -1, 0)}};
    float upgradesAnnouncersDelay = 0.2f;
    std::vector<AnnouncerType> upgradesAnnouncersType;
    std::vector<AnnouncerType> startGameAnnouncersType;
    float startGameAnnouncerShowChance = 0.0f;
    AnnouncerControlInfo announcerNumberControlInfo;
    engine::Ref<engine::BaseSprite> announcerFirstNumberSprite;
    engine::Ref<engine::BaseSprite> announcerSecondNumberSprite;
    float announcerNumberShowDelay = 0.0f;
    std::string xSpriteName;
    int minCollisionNumber = 1;
    // 99 is the largest number that fits the two digit sprites above.
    int maxCollisionNumber = 99;
    int collisionsCountBetweenSound = 3;
    float timeBetweenComboAudio = 0.0f;
    engine::Ref<GUIControl> shakeComboGuiControl;
    engine::TemplateRef comboRewardControlPrefab;
    float skyDiverAppearanceDelay = 0.3f;
    float delayBeforeSkyDiverSound = 1.5f;
    float minSkyDiverTime = 0.0f;
    float middleSkyDiverTime = 10.0f;
    // With hundredths shown, three digits reach 9.99 and four reach 99.99, which agrees with the
    // default limits of 10 and 100 for the two layouts.
    float maxSkyDiverTime = 100.0f;
    float skyDiverSoundPlayChance = 0.4f;
    AnnouncerControlInfo announcerSkyDiverNumberControlInfo;
    float announcerSkyDiverNumberShowDelay = 0.5f;
    // This layout has three digit sprites and the double one has four. Both are switched off on
    // the first activation.
    engine::Ref<engine::GameObject> singleNumberSkyDiverLayouter;
    engine::Ref<engine::BaseSprite> firstSingleSkyDiverNumberSprite;
    engine::Ref<engine::BaseSprite> secondSingleSkyDiverNumberSprite;
    engine::Ref<engine::BaseSprite> thirdSinglekyDiverNumberSprite;
    engine::Ref<engine::GameObject> doubleNumberSkyDiverLayouter;
    engine::Ref<engine::BaseSprite> firstDoubleSkyDiverNumberSprite;
    engine::Ref<engine::BaseSprite> secondDoubleSkyDiverNumberSprite;
    engine::Ref<engine::BaseSprite> thirdDoubleSkyDiverNumberSprite;
    engine::Ref<engine::BaseSprite> fourthDoubleSkyDiverNumberSprite;
    TweensControlInfo miniHelpControlInfo;
    engine::Ref<engine::GameObject> fingerAnimation;
    float delayBeforeFingerAppear = 0.5f;
    int matchesCountBeforeMiniHelpAppear = 3;
    float delayBeforeAnimationAppear = 1.0f;

    template <class V>
    void Fields(V& v) {
        // The base's own fields are visited first; without this call a visitor would not see them
        // through this class.
        GUIScreen::Fields(v);
        // A key is the member's own name, and data stored under it is found again by that name. A
        // new setting needs a line of its own in this list to reach the visitor.
        v("changeSettings", changeSettings);
        v("backButton", backButton);
        v("backButtonIconSprite", backButtonIconSprite);
        v("backButtonIconControl", backButtonIconControl);
        v("backButtonIconControlDuration", backButtonIconControlDuration);
        v("backButtonIconControlCurve", backButtonIconControlCurve);
        v("backButtonAppearControl", backButtonAppearControl);
        v("backButtonAppearControlDuration", backButtonAppearControlDuration);
        v("backButtonAppearControlCurve", backButtonAppearControlCurve);
        v("coinsLabelMoveControl", coinsLabelMoveControl);
        v("coinsLabelMoveControlDuration", coinsLabelMoveControlDuration);
        v("coinsLabelMoveControlCurve", coinsLabelMoveControlCurve);
        v("coinsLabelPlusIconControl", coinsLabelPlusIconControl);
        v("coinsLabelPlusIconControlDuration", coinsLabelPlusIconControlDuration);
        v("coinsLabelPlusIconControlCurve", coinsLabelPlusIconControlCurve);
        v("coinsIconScaleControl", coinsIconScaleControl);
        v("coinsIconScaleControlDuration", coinsIconScaleControlDuration);
        v("coinsIconScaleControlCurve", coinsIconScaleControlCurve);
        v("gemsLabelMoveControl", gemsLabelMoveControl);
        v("gemsLabelMoveControlDuration", gemsLabelMoveControlDuration);
        v("gemsLabelMoveControlCurve", gemsLabelMoveControlCurve);
        v("gemsLabelPlusIconControl", gemsLabelPlusIconControl);
        v("gemsLabelPlusIconControlDuration", gemsLabelPlusIconControlDuration);
        v("gemsLabelPlusIconControlCurve", gemsLabelPlusIconControlCurve);
        v("gemsIconScaleControl", gemsIconScaleControl);
        v("gemsIconScaleControlDuration", gemsIconScaleControlDuration);
        v("gemsIconScaleControlCurve", gemsIconScaleControlCurve);
        v("coinsButton", coinsButton);
        v("gemsButton", gemsButton);
        v("coinsLabel", coinsLabel);
        v("gemsLabel", gemsLabel);
        v("coinsEffectParentTransform", coinsEffectParentTransform);
        v("gemsEffectParentTransform", gemsEffectParentTransform);
        v("underChestFixedCell", underChestFixedCell);
        v("underChestFixedCellParentLayouter", underChestFixedCellParentLayouter);
        v("chestTransform", chestTransform);
        v("chestHideEffectParentTransform", chestHideEffectParentTransform);
        v("combosSpritesInfos", combosSpritesInfos);
        v("announcersControlsInfos", announcersControlsInfos);
        v("idleCurve", idleCurve);
        v("finalCurve", finalCurve);
        v("upgradesAnnouncersDelay", upgradesAnnouncersDelay);
        v("upgradesAnnouncersType", upgradesAnnouncersType);
        v("startGameAnnouncersType", startGameAnnouncersType);
        v("startGameAnnouncerShowChance", startGameAnnouncerShowChance);
        v("announcerNumberControlInfo", announcerNumberControlInfo);
        v("announcerFirstNumberSprite", announcerFirstNumberSprite);
        v("announcerSecondNumberSprite", announcerSecondNumberSprite);
        v("announcerNumberShowDelay", announcerNumberShowDelay);
        v("xSpriteName", xSpriteName);
        v("minCollisionNumber", minCollisionNumber);
        v("maxCollisionNumber", maxCollisionNumber);
        v("collisionsCountBetweenSound", collisionsCountBetweenSound);
        v("timeBetweenComboAudio", timeBetweenComboAudio);
        v("shakeComboGuiControl", shakeComboGuiControl);
        v("comboRewardControlPrefab", comboRewardControlPrefab);
        v("skyDiverAppearanceDelay", skyDiverAppearanceDelay);
        v("delayBeforeSkyDiverSound", delayBeforeSkyDiverSound);
        v("minSkyDiverTime", minSkyDiverTime);
        v("middleSkyDiverTime", middleSkyDiverTime);
        v("maxSkyDiverTime", maxSkyDiverTime);
        v("skyDiverSoundPlayChance", skyDiverSoundPlayChance);
        v("announcerSkyDiverNumberControlInfo", announcerSkyDiverNumberControlInfo);
        v("announcerSkyDiverNumberShowDelay", announcerSkyDiverNumberShowDelay);
        v("singleNumberSkyDiverLayouter", singleNumberSkyDiverLayouter);
        v("firstSingleSkyDiverNumberSprite", firstSingleSkyDiverNumberSprite);
        v("secondSingleSkyDiverNumberSprite", secondSingleSkyDiverNumberSprite);
        v("thirdSinglekyDiverNumberSprite", thirdSinglekyDiverNumberSprite);
        v("doubleNumberSkyDiverLayouter", doubleNumberSkyDiverLayouter);
        v("firstDoubleSkyDiverNumberSprite", firstDoubleSkyDiverNumberSprite);
        v("secondDoubleSkyDiverNumberSprite", secondDoubleSkyDiverNumberSprite);
        v("thirdDoubleSkyDiverNumberSprite", thirdDoubleSkyDiverNumberSprite);
        v("fourthDoubleSkyDiverNumberSprite", fourthDoubleSkyDiverNumberSprite);
        v("miniHelpControlInfo", miniHelpControlInfo);
        v("fingerAnimation", fingerAnimation);
        v("delayBeforeFingerAppear", delayBeforeFingerAppear);
        v("matchesCountBeforeMiniHelpAppear", matchesCountBeforeMiniHelpAppear);
        v("delayBeforeAnimationAppear", delayBeforeAnimationAppear);
    }

    // Raised with true when the tap-to-start help shows, false when it hides.
    static engine::Event<bool>& OnTapToStartVisibilityChanged();

    // Every tween of the control gets the duration and the curve (curve on).
    static void ApplyControlSettings(GUIControl* control, float duration, const engine::AnimationCurve& curve);
    // Does nothing for a null control or for one that already reports the wanted state, so it can
    // be called again without harm to a running look.
    static void UpdateControlVisibility(GUIControl* control, bool isNeedShow, bool isImmediately);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    using GUIScreen::Hide;
    using GUIScreen::Show;
    // The using lines above keep the base's other overloads callable on this class; declaring
    // these overrides alone would hide them by name.
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;
    void Hide(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void SetCoinsCount();
    void SetGemsCount();
    // From a point of the game world into the counter, over `duration`
    // seconds of scaled time; the callback runs on arrival.
    void PlayCoinsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback);
    // Works like the coin flight, except that the gem counter's own burst is not held back while
    // the callback runs.
    void PlayGemsFlyEffect(engine::Vector3 startPosition, float duration, engine::Action<> callback);
    // The common part of both flights; it takes the start in game world space and converts it
    // itself. A null parent is allowed and gives a flight that stays at its start until its time
    // is up.
    void PlayFlyEffect(engine::Vector3 startPosition, float duration, std::string_view particleSystemKey,
                       bool canSetCheckForCallback, engine::GameObject* effectParentTransform,
                       engine::Action<> callback);

    // The screen whose settings entry was applied last; the back button acts on it.
    GUIScreen* AppliedSettingsScreen() const { return appliedSettingsScreen.get(); }
    // Refers to the live list, which changes whenever a flight starts, arrives or is dropped, so
    // references to its entries should not be kept.
    const std::vector<EffectMoveInfo>& EffectMoveInfos() const { return effectMoveInfos; }

    // The run half: announcers, combo counter, collision labels, sky-diver
    // timer and the tap-to-start help.
    void ShowInGameAnnouncer(AnnouncerType type);
    void ShowUpgradeAnnouncer(AnnouncerType type);
    // The queue is taken by non-const reference, so the call can change the caller's queue. The
    // pointers in it carry no ownership.
    void ShowAnnouncerQueue(std::deque<AnnouncerInfo*>& queue);
    void ShowAnnouncerInternal(AnnouncerInfo* info);
    static void SetTweensParams(GUIControl* control, const engine::AnimationCurve& curve, float duration,
                                float showDelay);
    void ShowCollisionLabel(int comboCount, engine::Vector3 collisionPoint);
    void EnableMiniHelp(bool isEnabled, bool isAfterUpgradeAnnouncer);

    // OnEnable binds the handlers from this one down to the upgrade handler to their events. Being
    // public, they can also be called directly, without an event being raised.
    void BeatingCharacter_OnIdealKick();
    void BeatingCharacter_OnNotIdealKick();
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void Level_OnCollisionWithObstacle(int numberCollision, engine::Vector3 collisionPoint);
    void Level_OnBestScoreLineReached();
    void Level_OnLeagueLineReached();
    void TutorialManager_OnUpgradeTutorialFinished();
    void UpgradeManager_OnUpgradeLeveledUp(UpgradeType type);
    // This and the two steps after it are called once per frame from Update, after the flights
    // have moved.
    void UpdateSkyDiver(float deltaTime);
    void UpdateCombo(float deltaTime);
    void UpdateAnnouncerPhase(float deltaTime);
    // Called on the first activation and again by each Show, so no banner left from an earlier
    // showing stays up.
    void DeactivateAnnouncerControls();

    // The timer's look for T seconds: which layout and which digits (-1 is
    // the overflow sprite), from the hundredths rounded once.
    struct SkyDiverDigits {
        enum class Layout { None, Single, Double } layout = Layout::None;
        // Sized for the double layout; the single layout has one sprite fewer.
        int digits[4] = {0, 0, 0, 0};
    };
    // Static, with the limits passed in, so it can be worked out without a HUD. Rounding the whole
    // time once lets a carry reach every digit: 9.996 becomes 1000 hundredths and so reads 10.00,
    // whereas rounding the fraction alone would leave a 9 with 100 hundredths.
    static SkyDiverDigits SkyDiverDigitsOf(float time, float minTime, float middleTime, float maxTime);

    // What tests and the benchmark read of the run half.
    bool IsAnnouncerShowing() const { return isAnnouncerShowing; }
    AnnouncerPhase CurrentAnnouncerPhase() const { return announcerPhase; }
    // The banner on screen (or last shown), none when idle.
    const AnnouncerInfo* ShownAnnouncer() const { return lastAnnouncerInfo; }
    const std::deque<AnnouncerInfo*>& AnnouncerQueue() const { return announcerInfosQueue; }
    const std::vector<engine::Ref<engine::GameObject>>& ComboRewardControls() const { return comboRewardControls; }
    AnnouncerInfo* CachedAnnouncerInfo(AnnouncerType type);
    float CurrentSkyDiverTime() const { return currentSkyDiverTime; }
    int CurrentCollisionNumber() const { return currentCollisionNumber; }

private:
    // A straight ramp from 0 to 1: the slopes facing each other between the two keys are 1, equal
    // to the rise, so half the time gives half the value. It is static because the member
    // initialisers above use it.
    static engine::AnimationCurve DefaultCurve() {
        return engine::AnimationCurve{{engine::Keyframe(0, 0, 0, 1), engine::Keyframe(1, 1, 1, 0)}};
    }

    // The value is not used by this handler or the gem one; both read the text to show from the
    // statistics, so a label shows the total and not the change.
    void StatisticsManager_OnCoinsChanged(float value, bool isAdded);
    void StatisticsManager_OnGemsChanged(float value, bool isAdded);
    void StatisticsManager_OnMatchesCountChanged(int);
    void GUIScreen_OnShowStart(GUIScreen* screen);
    void GUIScreen_OnShow(GUIScreen* screen);
    void GUIScreen_OnHide(GUIScreen* screen);
    void ChestObstacle_OnChestOpened();
    void BackButton_OnClick();
    void CoinsButton_OnClick() {}
    void GemsButton_OnClick() {}
    // Also records the screen, which from then on receives the back button's action.
    void ApplySettings(GUIScreen* screen, const CoinsScreenChangeSettings& settings);
    void PlayCounterEffect(engine::Ref<ParticleSystemHandler>& effect, const char* name,
                           const engine::Ref<engine::GameObject>& parent);
    void UpdateFlyEffects(float deltaTime);
    // The references passed in live in the finish lambda, which UpdateFlyEffects copies before it
    // erases the entry, so they stay valid for the whole call.
    void ArriveFlyEffect(const engine::Ref<engine::GameObject>& moving, bool canSetCheckForCallback,
                         const engine::Ref<engine::GameObject>& effectParent, const engine::Action<>& callback);
    // Shared by arrival and by dropped flights, so the coin burst is held back in the same way on
    // both paths.
    void RunFlyCallback(bool canSetCheckForCallback, const engine::Action<>& callback);
    void DropFlyEffects();
    bool IsAbilityTutorialFinished() const;

    // Stays on a screen after it hides, until another screen with a settings entry starts to show.
    engine::Ref<GUIScreen> appliedSettingsScreen;
    // This handler and the three after it are made on first use, then kept and replayed; until
    // then they are empty.
    engine::Ref<ParticleSystemHandler> coinsEffect;
    engine::Ref<ParticleSystemHandler> gemsEffect;
    engine::Ref<ParticleSystemHandler> flyingCoinsEffect;
    engine::Ref<ParticleSystemHandler> showChestEffect;
    // Off while RunFlyCallback runs a coin flight's callback, and set back to true straight after
    // it.
    bool isMainCoinsEffectAvailable = true;
    bool isMainGemsEffectAvailable = true;
    // Callbacks run during an update can add or remove entries, so no reference or iterator into
    // it may be held across one.
    std::vector<EffectMoveInfo> effectMoveInfos;

    // [SECTION] Run half
    void FinishAnnouncer(unsigned serial);
    void ShowNumberLeaving(AnnouncerControlInfo& number, bool isSkyDiver);
    void SetDigit(engine::BaseSprite* sprite, int value);
    void SetSkyDiverDigits(float time);
    void ReleaseLevelObjects();
    void ApplyMiniHelpRule();
    void ShowMiniHelpNow();
    void DeactivateMiniHelp();
    void TakeOutLabel(const engine::GameObject* label);
    void UpdatePendingComboSound(float deltaTime);
    Modules::General::Obsolete::ObjectPool* ComboRewardControlPool();

    // Holds bare pointers and keeps nothing alive. A pointer into announcersControlsInfos would
    // dangle once that vector reallocates, so the list must not grow while such pointers are held.
    std::unordered_map<AnnouncerType, AnnouncerInfo*, AnnouncerTypeComparer, AnnouncerTypeComparer>
        cachedAnnouncerInfos;
    bool isAnnouncerInfosCached = false;
    // Set by the first OnEnable and not cleared by OnDisable, so the first-time clean-up is not
    // repeated when the screen is enabled again.
    bool isFirstActivationDone = false;
    std::deque<AnnouncerInfo*> announcerInfosQueue;
    // Hide changes the camera's fade only while this is set and the settings pointer below is not
    // null, so the two belong together.
    engine::Ref<GUIControl> lastAnnouncerControl;
    AnnouncerInfo* lastAnnouncerInfo = nullptr;
    engine::Ref<GUIControl> lastAnnouncerTweens;
    engine::Ref<GUIControl> numberAnnouncerTweens;
    AnnouncerPhase announcerPhase = AnnouncerPhase::Idle;
    unsigned announcerSerial = 0;
    bool isAnnouncerShowing = false;
    bool isDelayBetweenCurves = false;
    float currentDelayTime = 0.0f;
    bool isCurrentAnnouncerUpgradeAnnouncer = false;
    int currentCollisionNumber = 0;
    int lastComboValue = 0;
    float currentComboTime = 0.0f;
    float currentTimeBetweenComboAudio = 0.0f;
    bool isComboAnnouncerShowed = false;
    bool isComboAnnouncerShowing = false;
    float currentSkyDiverTime = 0.0f;
    bool isSkyDiverAnnouncerShowed = false;
    bool isSkyDiverAnnouncerShowing = false;
    bool isSkyDiverSoundTriedToPlay = false;
    bool isSkyDiverAvailable = true;
    // Value-initialised to 0, because the names of the enum's values are not known in this header.
    LevelState currentLevelState{};
    std::vector<engine::Ref<engine::GameObject>> comboRewardControls;
    std::vector<engine::Ref<engine::GameObject>> releasingLabels;
    GUIControl::Callback labelShownCallback;
    float pendingComboSoundDelay = -1.0f;  // below 0: no combo sound due
    engine::Ref<Modules::General::Obsolete::ObjectPool> comboRewardControlPool;
};
